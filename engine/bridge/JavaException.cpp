#include "engine/bridge/JavaException.h"

#include <utility>

namespace Engine {

JavaException::JavaException(std::string javaType, std::string detail)
    : JavaException(javaType + ": " + detail, javaType, detail, {}, {}) {}

JavaException::JavaException(std::string message, std::string javaType, std::string detail, std::string className,
                             std::string member)
    : std::runtime_error(std::move(message)),
      javaType_(std::move(javaType)),
      detail_(std::move(detail)),
      className_(std::move(className)),
      member_(std::move(member)) {}

JavaException JavaException::Raised(std::string javaType, std::string detail, std::string className,
                                    std::string member) {
    std::string message = javaType + ": " + detail;
    return JavaException(std::move(message), std::move(javaType), std::move(detail), std::move(className),
                         std::move(member));
}

JavaException JavaException::At(const std::string& className, const std::string& member) const {
    if (!className_.empty()) return *this;
    return JavaException(std::string(what()) + " (at " + className + "." + member + ")", javaType_, detail_, className,
                         member);
}

BridgeUnavailable::BridgeUnavailable()
    : JavaException(kMessage, "java.lang.UnsupportedOperationException", kMessage, {}, {}) {}

}  // namespace Engine
