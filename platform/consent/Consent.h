#pragma once
// Stand-in for the consent-management SDK: consent-information update, the consent form shown
// when required, the privacy-options form, the consent status and whether ads may be requested.
// A set region (EEA or not) makes the status Required or NotRequired; the scripted user consents
// (Obtained) or declines (still Required). Every answer is posted to the main thread after its
// latency on the engine clock; update errors, form errors and silence are scriptable. The app
// reads assets/platform/consent.json; tests set the behaviour in code.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace Platform::Consent {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
// "Unknown", "NotRequired", "Required", "Obtained"
std::string StatusName(ConsentStatus status);

// How a call ends: answered, answered with an error, or never.
enum class Outcome { Ok, Error, Silence };

struct FormError {
    int errorCode = 0;
    std::string message;
};
using Answer = std::function<void(std::optional<FormError>)>;

struct Behaviour {
    bool eea = true;  // the user's region: consent is required there
    int updateLatencyMs = 300;
    Outcome update = Outcome::Ok;
    int formLatencyMs = 2500;  // the user's time on the form
    Outcome form = Outcome::Ok;
    bool userConsents = true;
    int privacyFormLatencyMs = 1000;
    Outcome privacyForm = Outcome::Ok;

    // Members that differ from the defaults; outcomes as "ok", "error", "silence".
    static Engine::Result<Behaviour> FromJsonText(std::string_view text);
    static Engine::Result<Behaviour> Load(const std::string& path);
};

// The request's debug settings: the SDK's defaults (no test devices, no forced geography).
struct ConsentDebugSettings {
    std::vector<std::string> testDeviceHashedIds;
    bool forcedGeography = false;
};
struct ConsentRequestParameters {
    ConsentDebugSettings debugSettings;
};

// Process-wide state; reset with the process.
class Service {
public:
    static void Configure(const Behaviour& behaviour);
    static Behaviour Current();
    // Every call, in order ("Update(debug settings: default)", "LoadAndShowConsentFormIfRequired", ...).
    static std::vector<std::string> Calls();
};

class ConsentInformation {
public:
    static void Update(const ConsentRequestParameters& request, Answer answer);
    static ConsentStatus GetConsentStatus();
    // True once the status is Obtained or NotRequired.
    static bool CanRequestAds();
};

class ConsentForm {
public:
    // Shows the form when the status is Required; answers also when no form is needed (and with
    // an error when the information was never updated).
    static void LoadAndShowConsentFormIfRequired(Answer answer);
    static void ShowPrivacyOptionsForm(Answer answer);
};

}  // namespace Platform::Consent
