#include "platform/android/PlayServicesClasses.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/JavaException.h"
#include "engine/bridge/JavaInstance.h"
#include "engine/device/DeviceProfile.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "platform/android/AndroidRuntime.h"
#include "platform/android/JavaClasses.h"

namespace Platform::Android {

namespace {
using Engine::JavaArgs;
using Engine::JavaClassDef;
using Engine::JavaException;
using Engine::JavaInstance;
using Engine::JavaRef;
using Engine::JavaType;
using Engine::JavaValue;
namespace N = ClassNames;

constexpr const char* kZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";
constexpr int kApiNotConnected = 17;

void RequireContext(const JavaArgs& a) {
    if (a[0].IsNull()) throw JavaException("java.lang.NullPointerException", "context is null");
}

class ExceptionObject : public JavaInstance {
public:
    ExceptionObject(std::string className, std::string text, int status)
        : JavaInstance(std::move(className)), message(std::move(text)), statusCode(status) {}
    std::string message;
    int statusCode;
};

class AdvertisingInfoObject : public JavaInstance {
public:
    AdvertisingInfoObject(std::string advertisingId, bool limitedTracking)
        : JavaInstance(N::kAdvertisingIdInfo), id(std::move(advertisingId)), limited(limitedTracking) {}
    std::string id;
    bool limited;
};

class AppSetInfoObject : public JavaInstance {
public:
    AppSetInfoObject(std::string appSetId, int appSetScope)
        : JavaInstance(N::kAppSetIdInfo), id(std::move(appSetId)), scope(appSetScope) {}
    std::string id;
    int scope;
};

class AppSetClientObject : public JavaInstance {
public:
    AppSetClientObject() : JavaInstance(N::kAppSetIdClient) {}
};

// A Play services task: completes once, on the Java thread; listeners added before completion
// run then, listeners added later run on the Java thread's next pump. Listeners are dropped once
// called.
class TaskObject : public JavaInstance {
public:
    enum class Listen { Success, Failure, Complete };

    TaskObject() : JavaInstance(N::kTask) {}

    void AddListener(Listen kind, JavaRef listener) {
        {
            std::lock_guard lock(mutex_);
            if (!complete_) {
                listeners_.emplace_back(kind, std::move(listener));
                return;
            }
        }
        auto self = std::static_pointer_cast<TaskObject>(shared_from_this());
        Engine::Bridge::Thread().Post([self, kind, listener] { self->Deliver(kind, listener); });
    }

    // Java thread.
    void Complete(bool success, JavaRef result, JavaRef exception) {
        std::vector<std::pair<Listen, JavaRef>> listeners;
        {
            std::lock_guard lock(mutex_);
            if (complete_) return;
            complete_ = true;
            success_ = success;
            result_ = std::move(result);
            exception_ = std::move(exception);
            listeners.swap(listeners_);
        }
        for (auto& [kind, listener] : listeners) Deliver(kind, listener);
    }

    bool IsComplete() const {
        std::lock_guard lock(mutex_);
        return complete_;
    }
    bool IsSuccessful() const {
        std::lock_guard lock(mutex_);
        return complete_ && success_;
    }
    JavaRef Result() const {
        std::lock_guard lock(mutex_);
        if (!complete_) throw JavaException("java.lang.IllegalStateException", "Task is not yet complete");
        if (!success_)
            throw JavaException("com.google.android.gms.tasks.RuntimeExecutionException",
                                exception_ ? static_cast<ExceptionObject&>(*exception_).message : "");
        return result_;
    }
    JavaRef Exception() const {
        std::lock_guard lock(mutex_);
        return exception_;
    }

private:
    void Deliver(Listen kind, const JavaRef& listener) {
        JavaRef result, exception;
        bool success;
        {
            std::lock_guard lock(mutex_);
            success = success_;
            result = result_;
            exception = exception_;
        }
        // A listener's failure does not stop the others.
        Engine::Log::Guard(
            [&] {
                if (kind == Listen::Success && success) listener->Call("onSuccess", {JavaValue(result)});
                else if (kind == Listen::Failure && !success) listener->Call("onFailure", {JavaValue(exception)});
                else if (kind == Listen::Complete) listener->Call("onComplete", {JavaValue(shared_from_this())});
            },
            N::kTask);
    }

    mutable std::mutex mutex_;
    bool complete_ = false;
    bool success_ = false;
    JavaRef result_;
    JavaRef exception_;
    std::vector<std::pair<Listen, JavaRef>> listeners_;
};

JavaRef NewAppSetTask() {
    const AndroidSwitches& s = AndroidRuntime::Switches();
    const auto& profile = Engine::Device::Profile();
    auto task = std::make_shared<TaskObject>();
    const bool fails = s.appSetTaskFails || !s.playServicesAvailable;
    JavaRef result, exception;
    if (fails)
        exception = std::make_shared<ExceptionObject>(
            N::kApiException, std::to_string(kApiNotConnected) + ": API: AppSet.API is not available on this device",
            kApiNotConnected);
    else if (!s.appSetResultIsNull)
        result = std::make_shared<AppSetInfoObject>(profile.appSetId, profile.appSetScope);
    Engine::Bridge::Thread().Schedule(Engine::EngineClock().Monotonic() + s.appSetLatencySeconds,
                                      [task, fails, result, exception] { task->Complete(!fails, result, exception); });
    return task;
}

}  // namespace

void RegisterPlayServicesClasses(Engine::JavaClassRegistry& registry) {
    JavaClassDef exception(N::kException);
    exception
        .Method<ExceptionObject>("getMessage", {}, JavaType::String(), [](ExceptionObject& e, const JavaArgs&) { return e.message; })
        .Method<ExceptionObject>("toString", {}, JavaType::String(), [](ExceptionObject& e, const JavaArgs&) {
            return e.ClassName() + (e.message.empty() ? "" : ": " + e.message);
        });
    registry.Register(std::move(exception));
    JavaClassDef apiException(N::kApiException);
    apiException.Extends(N::kException).Method<ExceptionObject>(
        "getStatusCode", {}, JavaType::Int(), [](ExceptionObject& e, const JavaArgs&) { return e.statusCode; });
    registry.Register(std::move(apiException));

    JavaClassDef adClient(N::kAdvertisingIdClient);
    adClient.StaticMethod(
        "getAdvertisingIdInfo", {JavaType::Object(N::kContext)}, JavaType::Object(N::kAdvertisingIdInfo),
        [](const JavaArgs& a) {
            RequireContext(a);
            const AndroidSwitches& s = AndroidRuntime::Switches();
            if (!s.playServicesAvailable)
                throw JavaException(N::kPlayServicesNotAvailable, "Google Play services is missing (error code 1)");
            return std::make_shared<AdvertisingInfoObject>(
                s.limitAdTracking ? kZeroAdvertisingId : Engine::Device::Profile().advertisingId, s.limitAdTracking);
        });
    registry.Register(std::move(adClient));

    JavaClassDef adInfo(N::kAdvertisingIdInfo);
    adInfo.Method<AdvertisingInfoObject>("getId", {}, JavaType::String(),
                                         [](AdvertisingInfoObject& i, const JavaArgs&) { return i.id; })
        .Method<AdvertisingInfoObject>("isLimitAdTrackingEnabled", {}, JavaType::Boolean(),
                                       [](AdvertisingInfoObject& i, const JavaArgs&) { return i.limited; });
    registry.Register(std::move(adInfo));

    JavaClassDef appSet(N::kAppSet);
    appSet.StaticMethod("getClient", {JavaType::Object(N::kContext)}, JavaType::Object(N::kAppSetIdClient),
                        [](const JavaArgs& a) {
                            RequireContext(a);
                            return std::make_shared<AppSetClientObject>();
                        });
    registry.Register(std::move(appSet));

    JavaClassDef appSetClient(N::kAppSetIdClient);
    appSetClient.Method<AppSetClientObject>("getAppSetIdInfo", {}, JavaType::Object(N::kTask),
                                            [](AppSetClientObject&, const JavaArgs&) { return NewAppSetTask(); });
    registry.Register(std::move(appSetClient));

    JavaClassDef appSetInfo(N::kAppSetIdInfo);
    appSetInfo.StaticField("SCOPE_APP", JavaType::Int(), [] { return 1; })
        .StaticField("SCOPE_DEVELOPER", JavaType::Int(), [] { return 2; })
        .Method<AppSetInfoObject>("getId", {}, JavaType::String(), [](AppSetInfoObject& i, const JavaArgs&) { return i.id; })
        .Method<AppSetInfoObject>("getScope", {}, JavaType::Int(),
                                  [](AppSetInfoObject& i, const JavaArgs&) { return i.scope; });
    registry.Register(std::move(appSetInfo));

    auto listen = [](TaskObject::Listen kind) {
        return [kind](TaskObject& t, const JavaArgs& a) -> JavaRef {
            if (a[0].IsNull()) throw JavaException("java.lang.NullPointerException", "listener is null");
            t.AddListener(kind, a[0].AsObject());
            return t.shared_from_this();
        };
    };
    JavaClassDef task(N::kTask);
    task.Method<TaskObject>("addOnSuccessListener", {JavaType::Object(N::kOnSuccessListener)}, JavaType::Object(N::kTask),
                            listen(TaskObject::Listen::Success))
        .Method<TaskObject>("addOnFailureListener", {JavaType::Object(N::kOnFailureListener)}, JavaType::Object(N::kTask),
                            listen(TaskObject::Listen::Failure))
        .Method<TaskObject>("addOnCompleteListener", {JavaType::Object(N::kOnCompleteListener)},
                            JavaType::Object(N::kTask), listen(TaskObject::Listen::Complete))
        .Method<TaskObject>("isComplete", {}, JavaType::Boolean(), [](TaskObject& t, const JavaArgs&) { return t.IsComplete(); })
        .Method<TaskObject>("isSuccessful", {}, JavaType::Boolean(),
                            [](TaskObject& t, const JavaArgs&) { return t.IsSuccessful(); })
        .Method<TaskObject>("getResult", {}, JavaType::Object(), [](TaskObject& t, const JavaArgs&) { return t.Result(); })
        .Method<TaskObject>("getException", {}, JavaType::Object(N::kException),
                            [](TaskObject& t, const JavaArgs&) { return t.Exception(); });
    registry.Register(std::move(task));

    for (const char* listener : {N::kOnSuccessListener, N::kOnFailureListener, N::kOnCompleteListener})
        registry.Register(JavaClassDef(listener));
}

}  // namespace Platform::Android
