#include "engine/bridge/JavaClass.h"

#include <utility>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/BridgeDispatch.h"

namespace Engine {

JavaClass::JavaClass(std::string name) : name_(std::move(name)) {
    Bridge::RequireAvailable();
    Bridge::Record("class " + name_);
    detail::RequireClass(name_);
    handle_ = detail::OpenHandle(nullptr);
}

JavaClass::JavaClass(const JavaClass& other) : name_(other.name_) {
    if (other.handle_ != 0 && detail::IsOpen(other.handle_)) handle_ = detail::OpenHandle(nullptr);
}

JavaClass::JavaClass(JavaClass&& other) noexcept
    : name_(std::move(other.name_)), handle_(std::exchange(other.handle_, 0)) {}

JavaClass& JavaClass::operator=(const JavaClass& other) {
    if (this != &other) *this = JavaClass(other);
    return *this;
}

JavaClass& JavaClass::operator=(JavaClass&& other) noexcept {
    if (this != &other) {
        Dispose();
        name_ = std::move(other.name_);
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

void JavaClass::Dispose() noexcept {
    detail::CloseHandle(handle_);
    handle_ = 0;
}

void JavaClass::Check(const std::string& member) const {
    Bridge::RequireAvailable();
    if (handle_ == 0 || !detail::IsOpen(handle_))
        throw JavaException::Raised("java.lang.IllegalStateException",
                                    "the handle to class " + name_ + " was released before " + member, name_, member);
}

JavaValue JavaClass::CallStaticValue(const std::string& method, JavaArgs args, std::optional<JavaKind> want) const {
    Check(method);
    return detail::InvokeMethod(nullptr, name_, method, args, want);
}

JavaValue JavaClass::GetStaticValue(const std::string& field, std::optional<JavaKind> want) const {
    Check(field);
    return detail::ReadField(nullptr, name_, field, want);
}

}  // namespace Engine
