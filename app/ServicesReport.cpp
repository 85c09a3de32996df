/*
 * Watches the app services and writes a report line when one of them reaches a new state. The
 * component polls them in Tick and remembers in its own fields what it has already told, so a
 * lasting state is not repeated each frame. ConfigureAppServices is the other half: it loads the
 * consent and attribution behaviour that those services run with. The session driver calls it
 * before the start hooks run and the first scene loads.
 */
#include "app/ServicesReport.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "analytics/AnalyticsConfig.h"
#include "analytics/ConsentManagementPlatform.h"
#include "analytics/ForceUpdate.h"
#include "analytics/InternetChecker.h"
#include "analytics/SessionTracker.h"
#include "analytics/TrackingManager.h"
#include "app/Report.h"
#include "core/services/EngineUtils.h"
#include "engine/device/DeviceProfile.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serial/FieldTable.h"
#include "platform/attribution/Attribution.h"
#include "platform/consent/Consent.h"

namespace App {

namespace {
using Vankit::Analytics::TrackingManager;
using Vankit::Privacy::ConsentManagementPlatform;

// Reads the services' state without changing it. Because it polls, a line appears at the first
// tick after the change, and its timestamp is that of the tick.
class ServicesReport : public Engine::Component {
public:
    static constexpr const char* kTypeName = "ServicesReport";
    static void DeclareFields(Engine::Serial::TableBuilder<ServicesReport>&) {}

    void Tick() override {
        if (!asked_ && !Platform::Consent::Service::Calls().empty()) {
            asked_ = true;
            Report(std::string("Consent: information requested (user ") +
                   (Platform::Consent::Service::Current().eea ? "in the EEA" : "outside the EEA") + ")");
        }
        if (!ended_ && ConsentManagementPlatform::IsShowConsentFormCompleted) {
            ended_ = true;
            const auto status = ConsentManagementPlatform::LastConsentStatus;
            // The order matters: a given consent wins whatever the status is, then the two
            // statuses that mean no choice was made are named, and what is left counts as
            // declined.
            const char* how = ConsentManagementPlatform::IsUserConsent ? "consented"
                              : status == Platform::Consent::ConsentStatus::NotRequired ? "not required"
                              : status == Platform::Consent::ConsentStatus::Unknown ? "no answer (timed out or failed)"
                                                                                  : "declined";
            Report(fmt::format("Consent: flow ended, {} (status {})", how, Platform::Consent::StatusName(status)));
        }
        if (!started_) {
            // Tried again each tick until the attribution service has consent data from its start;
            // after that the flag skips the call.
            if (const auto consent = Platform::Attribution::Service::ConsentAtStart()) {
                started_ = true;
                Report("Attribution: SDK started with consent data: " + consent->Text());
            }
        }
        if (!converted_ && TrackingManager::MMPCallbackSuccess) {
            converted_ = true;
            using UA = TrackingManager::UserAttribution;
            Report(fmt::format("Attribution: conversion data in: media source '{}', organic {}, Google Ads {}",
                               UA::MediaSource(), UA::IsOrganicUser() ? "yes" : "no",
                               UA::IsGoogleAdsUser() ? "yes" : "no"));
        }
        using Vankit::Extensions::ForceUpdate;
        // Waits for the decision, since the mode has a meaning for this line just once it has been
        // taken. The time scale printed is the one in force at this tick.
        if (!updateReported_ && ForceUpdate::Decided()) {
            updateReported_ = true;
            const std::string& version = Engine::Device::Profile().appVersionName;
            if (ForceUpdate::Decision() == ForceUpdate::UpdateMode::None)
                Report("Forced update: version " + version + " is accepted, no popup");
            else
                Report(fmt::format("Forced update: version {} is not accepted, {} update popup shown, time scale {}",
                                   version, Engine::EnumToString(ForceUpdate::Decision()), EngineUtils::TimeScale()));
        }
        using Vankit::Extensions::InternetChecker;
        // Tested first, so that Instance() is called only while a checker exists.
        if (InternetChecker::IsInstanceValid()) {
            auto checker = InternetChecker::Instance();
            const auto* popup = checker->internetCheckerPopup.get();
            // A checker without a popup object counts as popup hidden.
            const bool shown = popup && popup->gameObject().activeSelf();
            // Nothing is told before the startup check is done. Then the first state is reported,
            // and after it each change of the popup: hidden at first gives a line, opening gives a
            // second, staying open gives none. A change of the network alone, with the popup
            // unchanged, prints nothing.
            if (checker->StartupChecked() && (!connectivityReported_ || shown != popupShown_)) {
                Report(std::string("Connectivity: ") +
                       (InternetReachable() ? "network reachable" : "no network") +
                       (shown ? ", \"no internet\" popup shown" : ", popup hidden"));
                connectivityReported_ = true;
                popupShown_ = shown;
            }
        }
        // Compares counters instead of using a flag, so later sessions are reported as well. Two
        // sessions counted between two ticks give one line, with the latest numbers.
        if (sessions_ != Vankit::Analytics::SessionTracker::TrackedThisProcess) {
            sessions_ = Vankit::Analytics::SessionTracker::TrackedThisProcess;
            Report(fmt::format("Session: {} today, active day {}", TrackingManager::Session(),
                               TrackingManager::ActiveDays()));
        }
    }

private:
    static bool InternetReachable() {
        return Engine::Device::InternetReachability() != Engine::Reachability::NotReachable;
    }
    // These four go from false to true once and are never reset, which limits each of their lines
    // to one per component instance.
    bool asked_ = false, ended_ = false, started_ = false, converted_ = false;
    // popupShown_ is the popup state last reported; it has no meaning until connectivityReported_
    // is true.
    bool updateReported_ = false, connectivityReported_ = false, popupShown_ = false;
    int sessions_ = 0;
};
}  // namespace

// Adds the type to the main registry; it creates no instance.
void RegisterServicesReport() { Engine::RegisterComponent<ServicesReport>(Engine::TypeRegistry::Main()); }

// Stops at the first file that fails. When the attribution file is the bad one, the consent
// service has already been configured and stays so.
bool ConfigureAppServices(const std::string& assetsDir) {
    namespace fs = std::filesystem;
    const std::string consentFile = (fs::path(assetsDir) / "platform" / "consent.json").string();
    const auto consent = Platform::Consent::Behaviour::Load(consentFile);
    if (!consent) {
        Engine::Log::Error("Consent behaviour '" + consentFile + "': " + consent.error());
        return false;
    }
    // Reached only with a loaded value: the failed case has returned above, so the dereference
    // holds a behaviour.
    Platform::Consent::Service::Configure(*consent);
    const std::string attributionFile = (fs::path(assetsDir) / "platform" / "attribution.json").string();
    const auto attribution = Platform::Attribution::Behaviour::Load(attributionFile);
    if (!attribution) {
        Engine::Log::Error("Attribution behaviour '" + attributionFile + "': " + attribution.error());
        return false;
    }
    Platform::Attribution::Service::Configure(*attribution);
    // The attribution dev key is a secret: never in the repository, only from the environment;
    // without one the app names the stand-in's placeholder, which only the stand-in accepts.
    const char* key = std::getenv("PALEWICK_ATTRIBUTION_DEV_KEY");
    // A key already in the settings is kept, and without a settings instance nothing is written.
    // The pointer is tested before it is read because getenv returns null for an unset variable.
    if (auto settings = Vankit::Analytics::AnalyticsSettings::Instance(); settings && settings->Config->appsFlyerSettings.devKey.empty())
        settings->Config->appsFlyerSettings.devKey = key && *key ? key : "stand-in-placeholder";
    return true;
}

}  // namespace App
