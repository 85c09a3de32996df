#pragma once
// A C++ object implementing a Java interface by name. Passed as an argument (a
// std::shared_ptr to the subclass), it becomes a Java object that the Java side keeps and calls
// back, on the Java side's own thread: never assume the main thread in a handler.
//
//   class Listener : public JavaProxy {
//   public:
//       Listener() : JavaProxy("com.google.android.gms.tasks.OnSuccessListener") {
//           On("onSuccess", [this](JavaObject info) { ... });
//       }
//   };
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/bridge/JavaConvert.h"
#include "engine/bridge/JavaObject.h"
#include "engine/bridge/JavaValue.h"

namespace Engine {

class JavaProxy {
public:
    explicit JavaProxy(std::string interfaceName);
    virtual ~JavaProxy();
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    const std::string& InterfaceName() const { return interface_; }

    // A call from the Java side. Default: the first handler given to On() with this name whose
    // parameters match; none matching throws NoSuchMethodError.
    virtual JavaValue Invoke(const std::string& method, const JavaArgs& args);

protected:
    // Registers `fn` for `method`. Its parameters are bridge types (JavaObject, std::string, int,
    // long long, bool, float, double, vectors, or JavaValue for any); it returns void or one of them.
    template <class F>
    void On(std::string method, F fn) {
        Bind(std::move(method), std::function(std::move(fn)));
    }

private:
    friend JavaRef detail::ProxyObject(std::shared_ptr<JavaProxy> proxy);

    struct Handler {
        std::string name;
        std::vector<std::optional<JavaKind>> params;
        std::function<JavaValue(const JavaArgs&)> fn;
    };

    template <class R, class... A>
    void Bind(std::string method, std::function<R(A...)> fn) {
        Handler h{std::move(method), {detail::KindOf<std::decay_t<A>>()...}, nullptr};
        h.fn = [fn = std::move(fn)](const JavaArgs& args) -> JavaValue {
            return Apply(fn, args, std::index_sequence_for<A...>{});
        };
        handlers_.push_back(std::move(h));
    }

    template <class R, class... A, std::size_t... I>
    static JavaValue Apply(const std::function<R(A...)>& fn, const JavaArgs& args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            fn(detail::FromJava<std::decay_t<A>>(JavaValue(args[I]))...);
            return {};
        } else {
            return detail::ToJava(fn(detail::FromJava<std::decay_t<A>>(JavaValue(args[I]))...));
        }
    }

    std::string interface_;
    std::vector<Handler> handlers_;
    std::mutex objectMutex_;
    std::weak_ptr<JavaInstance> object_;  // the Java object standing for this proxy, while alive
};

}  // namespace Engine
