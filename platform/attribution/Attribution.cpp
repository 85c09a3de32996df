#include "platform/attribution/Attribution.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Files.h"
#include "engine/scene/Messages.h"
#include "engine/serial/Json.h"
#include "platform/BehaviourReader.h"

namespace Platform::Attribution {

namespace {
constexpr const char* kReceiver = "AppsFlyerBootstrap";

struct State : RecordedService<Behaviour> {
    std::optional<ConsentData> consent, consentAtStart;
    bool listener = false, started = false;
    std::vector<std::function<void(int)>> requestSubscribers, inAppSubscribers;
};

State& S() {
    static State* s = [] {
        auto* st = new State();
        Engine::ProcessState::Register("Platform.Attribution", [st] {
            std::lock_guard lock(st->mutex);
            st->behaviour = Behaviour{};
            st->calls.clear();
            st->consent.reset();
            st->consentAtStart.reset();
            st->listener = st->started = false;
            st->requestSubscribers.clear();
            st->inAppSubscribers.clear();
        });
        return st;
    }();
    return *s;
}

Behaviour Record(std::string call) { return S().Record(std::move(call)); }

void Notify(bool request, int code) {
    std::vector<std::function<void(int)>> subscribers;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        subscribers = request ? s.requestSubscribers : s.inAppSubscribers;
    }
    for (const auto& f : subscribers) f(code);
}

std::string Opt(const std::optional<bool>& v) { return v ? (*v ? "yes" : "no") : "unset"; }

std::string DictText(const TextDictionary& d) {
    std::string out = "{";
    for (const auto& [k, v] : d) out += (out.size() > 1 ? ", " : "") + k + ": " + v;
    return out + "}";
}
}  // namespace

std::string ConsentData::Text() const {
    return "GDPR " + Opt(isUserSubjectToGDPR) + ", data usage " + Opt(hasConsentForDataUsage) +
           ", ads personalisation " + Opt(hasConsentForAdsPersonalization) + ", ad storage " +
           Opt(hasConsentForAdStorage);
}

Engine::Result<Behaviour> Behaviour::FromJsonText(std::string_view text) {
    Behaviour b;
    int conversion = static_cast<int>(b.conversion), appOpen = static_cast<int>(b.appOpen);
    const std::vector<std::string> answers{"data", "empty", "failure", "silence"};
    BehaviourReader r;
    r.Latency("requestLatencyMs", b.requestLatencyMs);
    r.Latency("requestStatusCode", b.requestStatusCode);
    r.Latency("inAppLatencyMs", b.inAppLatencyMs);
    r.Latency("inAppStatusCode", b.inAppStatusCode);
    r.Latency("conversionLatencyMs", b.conversionLatencyMs);
    r.Choice("conversion", answers, conversion);
    r.Text("conversionData", b.conversionData);
    r.Text("conversionError", b.conversionError);
    r.Latency("appOpenLatencyMs", b.appOpenLatencyMs);
    r.Choice("appOpen", answers, appOpen);
    r.Text("appOpenData", b.appOpenData);
    r.Text("installId", b.installId);
    if (Engine::Result<void> read = r.Read(text); !read) return std::move(read).TakeError();
    b.conversion = static_cast<Answer>(conversion);
    b.appOpen = static_cast<Answer>(appOpen);
    return b;
}

Engine::Result<Behaviour> Behaviour::Load(const std::string& path) { return LoadBehaviourFile<Behaviour>(path); }

void Service::Configure(const Behaviour& behaviour) { S().Configure(behaviour); }
Behaviour Service::Current() { return S().Current(); }
std::vector<std::string> Service::Calls() { return S().Calls(); }

std::optional<ConsentData> Service::ConsentAtStart() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.consentAtStart;
}

void AppsFlyer::setIsDebug(bool debug) { Record(std::string("setIsDebug ") + (debug ? "true" : "false")); }
void AppsFlyer::enableTCFDataCollection(bool enable) {
    Record(std::string("enableTCFDataCollection ") + (enable ? "true" : "false"));
}

void AppsFlyer::initSDK(const std::string& devKey, const std::string& appId, bool conversionListener) {
    // The dev key is a secret: its length only.
    Record("initSDK devKey(" + std::to_string(devKey.size()) + " chars) appId " + appId +
           (conversionListener ? " with conversion listener" : " without conversion listener"));
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.listener = conversionListener;
}

void AppsFlyer::setConsentData(const ConsentData& consent) {
    Record("setConsentData " + consent.Text());
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.consent = consent;
}

void AppsFlyer::startSDK() {
    Behaviour b;
    bool listener = false;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        if (s.started) {
            s.calls.push_back("startSDK (already started)");
            return;
        }
        s.started = true;
        s.consentAtStart = s.consent.value_or(ConsentData{});
        s.calls.push_back("startSDK consent: " + s.consentAtStart->Text());
        b = s.behaviour;
        listener = s.listener;
    }
    PostAfter(b.requestLatencyMs, [code = b.requestStatusCode] { Notify(true, code); });
    if (listener && b.conversion != Answer::Silence)
        PostAfter(b.conversionLatencyMs, [b] {
            if (b.conversion == Answer::Failure) Engine::SendMessage(kReceiver, "onConversionDataFail", b.conversionError);
            else Engine::SendMessage(kReceiver, "onConversionDataSuccess", b.conversion == Answer::Data ? b.conversionData : "");
        });
    if (b.appOpen != Answer::Silence)
        PostAfter(b.appOpenLatencyMs, [b] {
            if (b.appOpen == Answer::Failure) Engine::SendMessage(kReceiver, "onAppOpenAttributionFailure", b.conversionError);
            else Engine::SendMessage(kReceiver, "onAppOpenAttribution", b.appOpen == Answer::Data ? b.appOpenData : "");
        });
}

bool AppsFlyer::IsStarted() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.started;
}

std::string AppsFlyer::getAppsFlyerId() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.started ? s.behaviour.installId : std::string();
}

void AppsFlyer::sendEvent(const std::string& eventName, const TextDictionary& values) {
    Record("sendEvent " + eventName + " " + DictText(values));
    if (!IsStarted()) return;
    const Behaviour b = Service::Current();
    PostAfter(b.inAppLatencyMs, [code = b.inAppStatusCode] { Notify(false, code); });
}

void AppsFlyer::logAdRevenue(const AdRevenueData& revenue, const TextDictionary& additionalParameters) {
    Record(Engine::Format("logAdRevenue {0} code {1} {2} {3} {4}", revenue.monetizationNetwork,
                          static_cast<int>(revenue.mediationNetwork), revenue.currencyIso4217Code, revenue.eventRevenue,
                          DictText(additionalParameters)));
}

void AppsFlyer::AFLog(const std::string& tag, const std::string& text) { Record("AFLog " + tag + ": " + text); }

void AppsFlyer::OnRequestResponse(std::function<void(int)> subscriber) {
    Record("OnRequestResponse subscribed");
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.requestSubscribers.push_back(std::move(subscriber));
}

void AppsFlyer::OnInAppResponse(std::function<void(int)> subscriber) {
    Record("OnInAppResponse subscribed");
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.inAppSubscribers.push_back(std::move(subscriber));
}

std::optional<TextDictionary> AppsFlyer::CallbackStringToDictionary(std::string_view json) {
    const auto parsed = Engine::Serial::ParseJson(json);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    TextDictionary out;
    std::unordered_map<std::string, std::size_t> index;
    for (auto it = parsed->begin(); it != parsed->end(); ++it) {
        std::string value;
        if (it.value().is_string()) value = it.value().get<std::string>();
        else if (!it.value().is_null()) value = Engine::Serial::DumpCompact(it.value());
        const auto [at, added] = index.try_emplace(it.key(), out.size());
        if (added) out.emplace_back(it.key(), std::move(value));
        else out[at->second].second = std::move(value);
    }
    return out;
}

}  // namespace Platform::Attribution
