/*
 * Answers consent calls from a scripted Behaviour and keeps one process-wide status behind them.
 * Each request is recorded first, which also yields the Behaviour that decides its outcome and
 * latency; Reply then posts the result later. Update has to succeed once before the consent form
 * can be shown, because it sets both the status and the updated flag. A Required status becomes
 * Obtained when the scripted user consents on the form, and CanRequestAds follows from the status
 * alone. The state's mutex is held for short reads and writes, not while an answer runs.
 */
#include "platform/consent/Consent.h"

#include <mutex>

#include "engine/core/ProcessState.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/Files.h"
#include "platform/BehaviourReader.h"

namespace Platform::Consent {

namespace {
struct State : RecordedService<Behaviour> {
    ConsentStatus status = ConsentStatus::Unknown;
    // Set by SetStatus together with the status; LoadAndShowConsentFormIfRequired answers with an
    // error while it is false.
    bool updated = false;
};

State& S() {
    // Allocated once and not deleted, so the pointer held by the reset callback stays valid. A
    // reset clears the fields in place.
    static State* s = [] {
        auto* st = new State();
        Engine::ProcessState::Register("Platform.Consent", [st] {
            std::lock_guard lock(st->mutex);
            st->behaviour = Behaviour{};
            st->status = ConsentStatus::Unknown;
            st->updated = false;
            st->calls.clear();
        });
        return st;
    }();
    return *s;
}

Behaviour Record(std::string call) { return S().Record(std::move(call)); }

// Silence or an empty answer posts nothing, so onOk does not run either and the status stays as it
// was.
void Reply(Outcome outcome, int latencyMs, const Answer& answer, std::function<void()> onOk, FormError error) {
    if (outcome == Outcome::Silence || !answer) return;
    PostAfter(latencyMs, [outcome, answer, onOk = std::move(onOk), error = std::move(error)] {
        if (outcome == Outcome::Error) return answer(error);
        // Runs before the answer so that a callback reading the status or CanRequestAds already
        // sees the new value.
        if (onOk) onOk();
        answer(std::nullopt);
    });
}

void SetStatus(ConsentStatus status) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.status = status;
    s.updated = true;
}
}  // namespace

std::string StatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

Engine::Result<Behaviour> Behaviour::FromJsonText(std::string_view text) {
    Behaviour b;
    int update = static_cast<int>(b.update), form = static_cast<int>(b.form), privacy = static_cast<int>(b.privacyForm);
    // The order must match Outcome, because the chosen index is cast back to the enum: "silence"
    // is index 2, which is Outcome::Silence.
    const std::vector<std::string> outcomes{"ok", "error", "silence"};
    BehaviourReader r;
    r.Flag("eea", b.eea);
    r.Latency("updateLatencyMs", b.updateLatencyMs);
    r.Choice("update", outcomes, update);
    r.Latency("formLatencyMs", b.formLatencyMs);
    r.Choice("form", outcomes, form);
    r.Flag("userConsents", b.userConsents);
    r.Latency("privacyFormLatencyMs", b.privacyFormLatencyMs);
    r.Choice("privacyForm", outcomes, privacy);
    if (Engine::Result<void> read = r.Read(text); !read) return std::move(read).TakeError();
    // The choices are read into ints, so they reach the enum members only here, after the read has
    // succeeded.
    b.update = static_cast<Outcome>(update);
    b.form = static_cast<Outcome>(form);
    b.privacyForm = static_cast<Outcome>(privacy);
    return b;
}

Engine::Result<Behaviour> Behaviour::Load(const std::string& path) { return LoadBehaviourFile<Behaviour>(path); }

void Service::Configure(const Behaviour& behaviour) { S().Configure(behaviour); }
Behaviour Service::Current() { return S().Current(); }
std::vector<std::string> Service::Calls() { return S().Calls(); }

void ConsentInformation::Update(const ConsentRequestParameters& request, Answer answer) {
    const bool defaults = request.debugSettings.testDeviceHashedIds.empty() && !request.debugSettings.forcedGeography;
    const Behaviour b = Record(std::string("Update(debug settings: ") + (defaults ? "default" : "custom") + ")");
    // The request needs the network.
    const bool offline = Engine::Device::InternetReachability() == Engine::Reachability::NotReachable;
    // Being offline overrides the scripted outcome, even Silence, but the error still waits for
    // updateLatencyMs.
    Reply(offline ? Outcome::Error : b.update, b.updateLatencyMs, answer,
          [eea = b.eea] {
              // A consent given earlier in the process stands.
              if (ConsentInformation::GetConsentStatus() != ConsentStatus::Obtained)
                  SetStatus(eea ? ConsentStatus::Required : ConsentStatus::NotRequired);
          },
          {1, "Error making request: network unavailable"});
}

ConsentStatus ConsentInformation::GetConsentStatus() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.status;
}

bool ConsentInformation::CanRequestAds() {
    const ConsentStatus st = GetConsentStatus();
    // Unknown counts as no, so ads stay blocked until an update has succeeded.
    return st == ConsentStatus::Obtained || st == ConsentStatus::NotRequired;
}

void ConsentForm::LoadAndShowConsentFormIfRequired(Answer answer) {
    const Behaviour b = Record("LoadAndShowConsentFormIfRequired");
    bool updated = false;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        // Copied in its own scope so the lock is released before GetConsentStatus takes the same
        // mutex.
        updated = s.updated;
    }
    if (!updated) return Reply(Outcome::Error, 0, answer, {}, {3, "Consent information has not been updated"});
    // NotRequired and Obtained succeed with zero latency and no form, so the scripted form outcome
    // plays no part.
    if (ConsentInformation::GetConsentStatus() != ConsentStatus::Required) return Reply(Outcome::Ok, 0, answer, {}, {});
    Reply(b.form, b.formLatencyMs, answer,
          [consents = b.userConsents] {
              // Declining leaves the status at Required and still answers without an error, so a
              // later call shows the form again.
              if (consents) SetStatus(ConsentStatus::Obtained);
          },
          {2, "Form could not be shown"});
}

void ConsentForm::ShowPrivacyOptionsForm(Answer answer) {
    const Behaviour b = Record("ShowPrivacyOptionsForm");
    // Needs no earlier update and passes no onOk, so the consent status is unchanged whatever the
    // outcome.
    Reply(b.privacyForm, b.privacyFormLatencyMs, answer, {}, {4, "Privacy options form could not be shown"});
}

}  // namespace Platform::Consent
