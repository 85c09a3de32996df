#pragma once
// Stand-in for the mobile attribution SDK. Every call is recorded as a readable line; the consent
// data in force at start is recorded with the start. After start, on the engine clock and on the
// main thread: the request response (a status code) goes to its subscribers; the conversion
// answer (data, empty data or failure; none without a conversion listener) and the app-open
// attribution go as engine messages to the object "AppsFlyerBootstrap". Each sent event is
// answered by an in-app response. The app reads assets/platform/attribution.json.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace Platform::Attribution {

// Text-keyed values in order; a repeated key keeps the last value in the first key's place.
using TextDictionary = std::vector<std::pair<std::string, std::string>>;

// Outcome of the conversion and app-open answers.
enum class Answer { Data, Empty, Failure, Silence };

struct Behaviour {
    int requestLatencyMs = 400;
    int requestStatusCode = 200;
    int inAppLatencyMs = 200;
    int inAppStatusCode = 200;
    int conversionLatencyMs = 1500;
    Answer conversion = Answer::Data;
    std::string conversionData = R"({"af_status":"Organic","af_message":"organic install","is_first_launch":true})";
    std::string conversionError = "Network error";
    int appOpenLatencyMs = 1600;
    Answer appOpen = Answer::Silence;  // only deep links bring one
    std::string appOpenData = R"({"link":"https://palewick.example/open"})";
    std::string installId = "1767258000000-4412093384713230528";

    // Members that differ from the defaults; answers as "data", "empty", "failure", "silence".
    static Engine::Result<Behaviour> FromJsonText(std::string_view text);
    static Engine::Result<Behaviour> Load(const std::string& path);
};

// The consent data: each value may be unset.
struct ConsentData {
    std::optional<bool> isUserSubjectToGDPR;
    std::optional<bool> hasConsentForDataUsage;
    std::optional<bool> hasConsentForAdsPersonalization;
    std::optional<bool> hasConsentForAdStorage;
    // "GDPR yes, data usage yes, ads personalisation yes, ad storage no"; "unset" for each unset one.
    std::string Text() const;
};

// Codes of the SDK's mediation-network list.
enum class MediationNetwork : int { GoogleAdMob = 1, IronSource = 2, ApplovinMax = 3, Yandex = 9, Custom = 13 };

struct AdRevenueData {
    std::string monetizationNetwork;
    MediationNetwork mediationNetwork = MediationNetwork::Custom;
    std::string currencyIso4217Code;
    double eventRevenue = 0;
};

class Service {
public:
    static void Configure(const Behaviour& behaviour);
    static Behaviour Current();
    static std::vector<std::string> Calls();
    // The consent data recorded at start (nullopt before start).
    static std::optional<ConsentData> ConsentAtStart();
};

class AppsFlyer {
public:
    static void setIsDebug(bool debug);
    static void enableTCFDataCollection(bool enable);
    static void initSDK(const std::string& devKey, const std::string& appId, bool conversionListener);
    static void setConsentData(const ConsentData& consent);
    static void startSDK();
    static bool IsStarted();
    static std::string getAppsFlyerId();
    static void sendEvent(const std::string& eventName, const TextDictionary& values);
    static void logAdRevenue(const AdRevenueData& revenue, const TextDictionary& additionalParameters);
    // The SDK's own log.
    static void AFLog(const std::string& tag, const std::string& text);
    // Subscribers get the status code of each response, on the main thread.
    static void OnRequestResponse(std::function<void(int)> subscriber);
    static void OnInAppResponse(std::function<void(int)> subscriber);
    // JSON object text to a dictionary: texts as they are, other values as their JSON text
    // (null as ""). Nothing for a text that is not a JSON object.
    static std::optional<TextDictionary> CallbackStringToDictionary(std::string_view json);
};

}  // namespace Platform::Attribution
