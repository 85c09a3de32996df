#include "engine/bridge/JavaInstance.h"

#include <utility>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/BridgeDispatch.h"

namespace Engine {

namespace {
std::atomic<std::uint64_t> gNextId{1};
}

JavaInstance::JavaInstance(std::string className)
    : className_(std::move(className)), id_(gNextId.fetch_add(1, std::memory_order_relaxed)) {}

JavaInstance::~JavaInstance() = default;

bool JavaInstance::IsInstanceOf(const std::string& typeName) const {
    return Bridge::Registry().IsAssignable(className_, typeName);
}

JavaValue JavaInstance::Dispatch(const std::string& method, const JavaArgs& args, std::optional<JavaKind> want) {
    return detail::InvokeMethod(this, className_, method, args, want);
}

std::string JavaInstance::Describe() const { return className_ + "@" + std::to_string(id_); }

}  // namespace Engine
