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
#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/serial/FieldTable.h"
#include "engine/serial/Json.h"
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

namespace {
std::vector<std::string> NoDevices(const std::string& message) {
    Vankit::Logger::VLogger::LogError("Failed to fetch test devices: " + message, "default");
    return {};
}

// Reads the reply; the request's address and key are never part of a message.
std::vector<std::string> ReadTestDevices(Engine::WebRequest& r) {
    if (r.result() != Engine::WebRequestResult::Success) {
        if (r.responseCode() > 0) return NoDevices("the service answered status " + std::to_string(r.responseCode()));
        return NoDevices(r.error());
    }
    auto json = Engine::Serial::ParseJson(r.downloadHandler().text);
    if (!json) return NoDevices(json.error());
    if (!json->is_object() || !json->contains("values")) return NoDevices("the reply has no values");
    SpreadSheetData data;
    Engine::Serial::ReadContext ctx(Engine::Serial::Profile::RemoteValue);
    if (!Engine::Serial::ReadObject(data, *json, ctx)) return NoDevices(ctx.error());
    std::vector<std::string> ids;
    for (const auto& row : data.values)
        for (const auto& cell : row) ids.push_back(cell);
    if (data.values.empty()) return NoDevices("the reply has no rows");
    return ids;
}
}  // namespace

Engine::Task<std::vector<std::string>> OrvikUtils::GetTestDevices() {
    const auto& settings = TestDeviceSheetSettings::Current();
    if (settings.apiKey.empty() || settings.serviceAddress.empty() || settings.documentId.empty()) {
        return Engine::Task<std::vector<std::string>>::FromResult(
            NoDevices(settings.apiKey.empty() ? "no API key is configured (VANKIT_SHEETS_API_KEY)"
                                              : "the spreadsheet service is not configured"));
    }
    const std::string url = settings.serviceAddress + "/v4/spreadsheets/" + Engine::Url::FormEncode(settings.documentId) +
                            "/values/A1:A100?key=" + Engine::Url::FormEncode(settings.apiKey);
    auto request = Engine::WebRequest::Get(url);
    return request->Send().AsTask().ContinueWith(
        [](Engine::Task<std::shared_ptr<Engine::WebRequest>> done) { return ReadTestDevices(*done.Result()); });
}

void SpreadSheetData::DeclareFields(Engine::Serial::TableBuilder<SpreadSheetData>& t) {
 t.Field("values", &SpreadSheetData::values); 
}

}  // namespace Vankit::Core
