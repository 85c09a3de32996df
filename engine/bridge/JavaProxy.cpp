#include "engine/bridge/JavaProxy.h"

#include "engine/bridge/Bridge.h"
#include "engine/bridge/BridgeDispatch.h"
#include "engine/bridge/JavaInstance.h"

namespace Engine {

namespace {

// The Java object that stands for an engine-side proxy; keeps the proxy alive while Java holds it.
class ProxyInstance final : public JavaInstance {
public:
    explicit ProxyInstance(std::shared_ptr<JavaProxy> proxy)
        : JavaInstance(proxy->InterfaceName()), proxy_(std::move(proxy)) {}

    bool IsInstanceOf(const std::string& typeName) const override {
        return typeName == ClassName() || Bridge::Registry().IsAssignable(ClassName(), typeName);
    }

    JavaValue Dispatch(const std::string& method, const JavaArgs& args, std::optional<JavaKind> want) override {
        Bridge::RequireAvailable();
        const std::string& iface = ClassName();
        Bridge::Record("proxy " + iface + "." + method + "(" + detail::ArgsText(args) + ")");
        detail::CheckFault(iface, method);
        JavaValue r = detail::RunLocated(iface, method, [&] { return proxy_->Invoke(method, args); });
        if (want && r.Kind() != *want)
            throw JavaException::Raised("java.lang.ClassCastException",
                                        "proxy " + iface + "." + method + " returned " + JavaKindName(r.Kind()) +
                                            ", not " + JavaKindName(*want),
                                        iface, method);
        return r;
    }

    std::string Describe() const override { return "proxy " + ClassName() + "@" + std::to_string(Id()); }

private:
    std::shared_ptr<JavaProxy> proxy_;
};

bool Matches(const std::vector<std::optional<JavaKind>>& params, const JavaArgs& args) {
    if (params.size() != args.size()) return false;
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i] && *params[i] != args[i].Kind()) return false;
    return true;
}

}  // namespace

JavaProxy::JavaProxy(std::string interfaceName) : interface_(std::move(interfaceName)) {}

JavaProxy::~JavaProxy() = default;

JavaValue JavaProxy::Invoke(const std::string& method, const JavaArgs& args) {
    for (auto& h : handlers_)
        if (h.name == method && Matches(h.params, args)) return h.fn(args);
    std::string types;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) types += ", ";
        types += args[i].Kind() == JavaKind::Object ? args[i].TypeName() : JavaKindName(args[i].Kind());
    }
    throw JavaException::Raised("java.lang.NoSuchMethodError",
                                "proxy " + interface_ + " has no method " + method + "(" + types + ")", interface_,
                                method);
}

namespace detail {

JavaRef ProxyObject(std::shared_ptr<JavaProxy> proxy) {
    if (!proxy) return nullptr;
    std::lock_guard lock(proxy->objectMutex_);
    if (auto existing = proxy->object_.lock()) return existing;
    auto object = std::make_shared<ProxyInstance>(proxy);
    proxy->object_ = object;
    return object;
}

}  // namespace detail

}  // namespace Engine
