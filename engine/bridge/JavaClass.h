#pragma once
// An engine-side handle to a Java class by name: static calls, static fields, construction.
// Opening an unknown class (or one newer than the profile's API level) throws
// ClassNotFoundException; off Android, BridgeUnavailable.
//
//   JavaClass effect("android.os.VibrationEffect");
//   JavaObject e = effect.CallStatic<JavaObject>("createOneShot", 45LL, -1);
#include <cstdint>
#include <string>

#include "engine/bridge/JavaConvert.h"
#include "engine/bridge/JavaObject.h"

namespace Engine {

class JavaClass {
public:
    explicit JavaClass(std::string name);
    JavaClass(const JavaClass& other);
    JavaClass(JavaClass&& other) noexcept;
    JavaClass& operator=(const JavaClass& other);
    JavaClass& operator=(JavaClass&& other) noexcept;
    ~JavaClass() { Dispose(); }

    const std::string& Name() const noexcept { return name_; }

    template <class R = void, class... A>
    R CallStatic(const std::string& method, A&&... args) const {
        return detail::FromJava<R>(
            CallStaticValue(method, JavaArgs{detail::ToJava(std::forward<A>(args))...}, detail::KindOf<R>()));
    }
    template <class R>
    R GetStatic(const std::string& field) const {
        return detail::FromJava<R>(GetStaticValue(field, detail::KindOf<R>()));
    }
    template <class... A>
    JavaObject New(A&&... args) const {
        Check("<init>");
        return JavaObject::New(name_, std::forward<A>(args)...);
    }

    JavaValue CallStaticValue(const std::string& method, JavaArgs args,
                              std::optional<JavaKind> want = std::nullopt) const;
    JavaValue GetStaticValue(const std::string& field, std::optional<JavaKind> want = std::nullopt) const;

    bool IsReleased() const noexcept { return handle_ == 0; }
    // Releases this handle; later uses throw. Safe to call twice.
    void Dispose() noexcept;

private:
    void Check(const std::string& member) const;

    std::string name_;
    std::uint64_t handle_ = 0;
};

}  // namespace Engine
