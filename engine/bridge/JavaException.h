#pragma once
// A failure that crossed the Java bridge, as a JNI bridge raises it: an unknown class, method or
// field, wrong argument or result types, a released handle, or an exception thrown on the Java
// side. what() is "<java type>: <detail>"; the detail (or an " (at Class.member)" suffix) names
// the class and the member.
#include <stdexcept>
#include <string>

namespace Engine {

class JavaException : public std::runtime_error {
public:
    // An exception as the Java side throws it; the bridge adds where it was raised.
    JavaException(std::string javaType, std::string detail);

    // A failure found by the bridge itself; `detail` already names the class and member.
    static JavaException Raised(std::string javaType, std::string detail, std::string className,
                                std::string member);

    const std::string& JavaType() const noexcept { return javaType_; }  // "java.lang.NoSuchMethodError"
    const std::string& Detail() const noexcept { return detail_; }
    const std::string& ClassName() const noexcept { return className_; }  // empty until located
    const std::string& Member() const noexcept { return member_; }

    // This exception raised by `className.member`: a copy whose message ends in
    // " (at className.member)". An exception already located is returned unchanged.
    JavaException At(const std::string& className, const std::string& member) const;

protected:
    JavaException(std::string message, std::string javaType, std::string detail, std::string className,
                  std::string member);

private:
    std::string javaType_;
    std::string detail_;
    std::string className_;
    std::string member_;
};

// Every bridge use on a device profile whose platform is not "Android".
class BridgeUnavailable : public JavaException {
public:
    BridgeUnavailable();
    static constexpr const char* kMessage = "Java bridge is only available on Android";
};

}  // namespace Engine
