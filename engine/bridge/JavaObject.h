#pragma once
// An engine-side handle to a Java object (a global reference): instance calls, static calls on
// its class, instance fields, release. A default handle is the null object. Copies are new
// handles to the same object; Dispose (or the destructor) releases this handle only. Every use
// throws JavaException on failure and BridgeUnavailable off Android.
//
//   JavaObject resources = activity.Call<JavaObject>("getResources");
//   int dp = resources.Call<JavaObject>("getConfiguration").Get<int>("smallestScreenWidthDp");
#include <cstdint>
#include <string>

#include "engine/bridge/JavaConvert.h"
#include "engine/bridge/JavaValue.h"

namespace Engine {

class JavaObject {
public:
    JavaObject() noexcept = default;
    JavaObject(const JavaObject& other);
    JavaObject(JavaObject&& other) noexcept;
    JavaObject& operator=(const JavaObject& other);
    JavaObject& operator=(JavaObject&& other) noexcept;
    ~JavaObject() { Dispose(); }

    // new className(args...).
    template <class... A>
    static JavaObject New(const std::string& className, A&&... args) {
        return Construct(className, JavaArgs{detail::ToJava(std::forward<A>(args))...});
    }
    // A handle to a Java-side object (null gives the null handle).
    static JavaObject FromRef(JavaRef object);

    template <class R = void, class... A>
    R Call(const std::string& method, A&&... args) const {
        return detail::FromJava<R>(
            CallValue(method, JavaArgs{detail::ToJava(std::forward<A>(args))...}, detail::KindOf<R>()));
    }
    // A static method of this object's runtime class.
    template <class R = void, class... A>
    R CallStatic(const std::string& method, A&&... args) const {
        return detail::FromJava<R>(
            CallStaticValue(method, JavaArgs{detail::ToJava(std::forward<A>(args))...}, detail::KindOf<R>()));
    }
    template <class R>
    R Get(const std::string& field) const {
        return detail::FromJava<R>(GetValue(field, detail::KindOf<R>()));
    }

    JavaValue CallValue(const std::string& method, JavaArgs args, std::optional<JavaKind> want = std::nullopt) const;
    JavaValue CallStaticValue(const std::string& method, JavaArgs args,
                              std::optional<JavaKind> want = std::nullopt) const;
    JavaValue GetValue(const std::string& field, std::optional<JavaKind> want = std::nullopt) const;

    bool IsNull() const noexcept { return handle_ == 0 && !released_; }
    bool IsReleased() const noexcept { return released_; }
    explicit operator bool() const noexcept { return handle_ != 0; }
    // Runtime class name ("android.os.Vibrator"); empty for the null handle.
    const std::string& ClassName() const noexcept { return className_; }
    // Both handles refer to the same Java object (two null handles do too).
    bool SameObject(const JavaObject& other) const;

    // Releases this handle; later uses throw. Safe to call twice.
    void Dispose() noexcept;

    // The Java-side object (null for the null handle); throws when released.
    JavaRef Instance() const;

private:
    static JavaObject Construct(const std::string& className, JavaArgs args);
    JavaRef Target(const std::string& member) const;

    std::uint64_t handle_ = 0;
    std::string className_;
    bool released_ = false;
};

}  // namespace Engine
