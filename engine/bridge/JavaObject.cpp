#include "engine/bridge/JavaObject.h"

#include <utility>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/BridgeDispatch.h"
#include "engine/bridge/JavaInstance.h"

namespace Engine {

JavaObject JavaObject::FromRef(JavaRef object) {
    JavaObject o;
    if (!object) return o;
    o.className_ = object->ClassName();
    o.handle_ = detail::OpenHandle(std::move(object));
    return o;
}

JavaObject::JavaObject(const JavaObject& other) : className_(other.className_), released_(other.released_) {
    if (other.handle_ == 0) return;
    JavaRef ref;
    try {
        ref = detail::HandleObject(other.handle_, className_, "copy");
    } catch (const JavaException&) {
        released_ = true;  // a copy of a released handle is released too
        return;
    }
    handle_ = detail::OpenHandle(std::move(ref));
}

JavaObject::JavaObject(JavaObject&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)),
      className_(std::move(other.className_)),
      released_(std::exchange(other.released_, false)) {
    other.className_.clear();
}

JavaObject& JavaObject::operator=(const JavaObject& other) {
    if (this != &other) *this = JavaObject(other);
    return *this;
}

JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
    if (this != &other) {
        Dispose();
        handle_ = std::exchange(other.handle_, 0);
        className_ = std::move(other.className_);
        other.className_.clear();
        released_ = std::exchange(other.released_, false);
    }
    return *this;
}

void JavaObject::Dispose() noexcept {
    if (handle_ == 0) return;
    detail::CloseHandle(handle_);
    handle_ = 0;
    released_ = true;
}

JavaRef JavaObject::Instance() const {
    if (released_)
        throw JavaException::Raised("java.lang.IllegalStateException",
                                    "the handle to " + className_ + " was released", className_, "");
    if (handle_ == 0) return nullptr;
    return detail::HandleObject(handle_, className_, "use");
}

JavaRef JavaObject::Target(const std::string& member) const {
    Bridge::RequireAvailable();
    if (released_)
        throw JavaException::Raised("java.lang.IllegalStateException",
                                    "the handle to " + className_ + " was released before " + member, className_,
                                    member);
    if (handle_ == 0)
        throw JavaException::Raised("java.lang.NullPointerException", "call of " + member + " on a null object", "",
                                    member);
    return detail::HandleObject(handle_, className_, member);
}

JavaValue JavaObject::CallValue(const std::string& method, JavaArgs args, std::optional<JavaKind> want) const {
    JavaRef self = Target(method);  // held for the call, whatever happens to the handle meanwhile
    return self->Dispatch(method, args, want);
}

JavaValue JavaObject::CallStaticValue(const std::string& method, JavaArgs args, std::optional<JavaKind> want) const {
    Target(method);
    return detail::InvokeMethod(nullptr, className_, method, args, want);
}

JavaValue JavaObject::GetValue(const std::string& field, std::optional<JavaKind> want) const {
    JavaRef self = Target(field);
    return detail::ReadField(self.get(), className_, field, want);
}

bool JavaObject::SameObject(const JavaObject& other) const { return Instance() == other.Instance(); }

JavaObject JavaObject::Construct(const std::string& className, JavaArgs args) {
    return FromRef(detail::Construct(className, args));
}

}  // namespace Engine
