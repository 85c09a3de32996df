#include "core/services/OrvikUtils.h"

#include <atomic>
#include <cstdlib>
#include <memory>

#include "core/logger/VLogger.h"
#include "engine/bridge/JavaClass.h"
#include "engine/bridge/JavaException.h"
#include "engine/bridge/JavaObject.h"
#include "engine/bridge/JavaProxy.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/log/Log.h"
#include "engine/task/MainThreadQueue.h"

namespace Vankit::Core {

using Engine::JavaClass;
using Engine::JavaObject;

TestDeviceSheetSettings& TestDeviceSheetSettings::Current() {
    static TestDeviceSheetSettings* s = [] {
        auto* settings = new TestDeviceSheetSettings();
        Engine::ProcessState::Register("Vankit.TestDeviceSheetSettings",
                                       [settings] { *settings = TestDeviceSheetSettings{}; });
        return settings;
    }();
    return *s;
}

void TestDeviceSheetSettings::LoadKeyFromEnvironment() {
    const char* key = std::getenv("VANKIT_SHEETS_API_KEY");
    Current().apiKey = key ? key : "";
}

namespace {
JavaObject CurrentActivity() { return JavaClass("engine.android.Player").GetStatic<JavaObject>("currentActivity"); }

// Hands the answer to the main thread once, whichever path gives it.
struct OnceCallback {
    std::function<void(std::string)> fn;
    std::atomic<bool> used{false};
    void Deliver(std::string value) {
        if (!fn || used.exchange(true)) return;
        auto f = fn;
        Engine::MainThreadContext::Post([f, value] { f(value); });
    }
};

class AppSetSuccessListener : public Engine::JavaProxy {
public:
    explicit AppSetSuccessListener(std::shared_ptr<OnceCallback> callback)
        : JavaProxy("com.google.android.gms.tasks.OnSuccessListener"), callback_(std::move(callback)) {
        On("onSuccess", [this](JavaObject info) {
            if (info.IsNull()) return;
            const std::string id = info.Call<std::string>("getId");
            const int scope = info.Call<int>("getScope");
            Engine::Log::Info(Engine::Format("App Set ID: {0}, Scope: {1}", id, scope));
            callback_->Deliver(id);
        });
    }

private:
    std::shared_ptr<OnceCallback> callback_;
};
}  // namespace

std::string OrvikUtils::GetAdvertisingId() {
    try {
        JavaObject activity = CurrentActivity();
        JavaClass client("com.google.android.gms.ads.identifier.AdvertisingIdClient");
        JavaObject info = client.CallStatic<JavaObject>("getAdvertisingIdInfo", activity);
        return info.Call<std::string>("getId");
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Failed to get Advertising ID: ") + e.what());
        return "";
    }
}

void OrvikUtils::GetAppSetId(std::function<void(std::string)> callback) {
    auto once = std::make_shared<OnceCallback>();
    once->fn = std::move(callback);
    try {
        JavaObject activity = CurrentActivity();
        JavaClass appSet("com.google.android.gms.appset.AppSet");
        JavaObject client = appSet.CallStatic<JavaObject>("getClient", activity);
        JavaObject task = client.Call<JavaObject>("getAppSetIdInfo");
        task.Call<JavaObject>("addOnSuccessListener", std::make_shared<AppSetSuccessListener>(once));
    } catch (const std::exception& e) {
        Engine::Log::Error(Engine::Format("Failed to get App Set ID: {0}", std::string(e.what())));
        once->Deliver("");
    }
}

}  // namespace Vankit::Core
