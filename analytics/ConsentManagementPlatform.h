#pragma once
// Asks the consent SDK for the user's consent when the app starts, shows the consent form when
// required, and publishes two flags: the flow has ended, and the user has consented. A time-out
// on game time ends the wait. AppTrackingTransparency is the other platform's tracking request;
// here it only reports "not available".
#include <functional>
#include <string>
#include <vector>

#include "core/base/Singleton.h"
#include "engine/routine/Routine.h"
#include "engine/serial/FieldTable.h"
#include "platform/consent/Consent.h"

namespace Vankit::Privacy {

class ConsentManagementPlatform : public Core::SingletonComponent<ConsentManagementPlatform> {
public:
    static constexpr const char* kTypeName = "ConsentManagementPlatform";
    using ConsentStatus = Platform::Consent::ConsentStatus;

    bool requestOnStart = true;
    bool isShowTestEditor = false;
    std::vector<std::string> listTestDeviceHashedId;
    float maxTimeWaitConsentFormCompleted = 10.0f;

    // The flow has ended (answer, error or time-out); the user has consented.
    static inline bool IsShowConsentFormCompleted = false;
    static inline bool IsUserConsent = false;
    // The SDK's status as last read by the flow (Unknown until an answer arrives).
    static inline ConsentStatus LastConsentStatus = ConsentStatus::Unknown;
    std::function<void(bool)> onConsentInfoUpdated;

    // The flags return to their start values with a process reset.
    static void RegisterProcessState();
    bool CanRequestAds() const;
    void InitializePrivacySettings();
    void RequestConsentInfo();
    void ShowPrivacyOptionsForm();

    void OnCreate() override;
    void OnStart() override;
    static void DeclareFields(Engine::Serial::TableBuilder<ConsentManagementPlatform>& t);

private:
    void OnConsentInfoUpdated(std::optional<Platform::Consent::FormError> error);
    void OnConsentFormClosed(std::optional<Platform::Consent::FormError> error);
    void EndFlow(bool consent);
    void StartTimeout();
    Engine::Routine Timeout(float seconds);
    Engine::RoutineHandle timeout_;
};

class AppTrackingTransparency : public Core::SingletonComponent<AppTrackingTransparency> {
public:
    static constexpr const char* kTypeName = "AppTrackingTransparency";
    bool requestOnStart = false;
    float delayTimeRequest = 1.0f;  // not used on Android
    bool isChecked = false;
    static inline bool atTrackingDone = false;
    static inline std::function<void(bool)> onRequestDone;

    void Request();
    bool IsOSReady();
    static bool IsConsentGranted() { return true; }
    static bool IsAccessBlockedAtTheDeviceLevel() { return false; }
    static void SetConsentForMediation(bool) {}

    void OnCreate() override;
    void OnStart() override;
    static void DeclareFields(Engine::Serial::TableBuilder<AppTrackingTransparency>& t);

private:
    Engine::Routine RequestRoutine();
    bool osReady_ = false;
    Engine::RoutineHandle request_;
};

}  // namespace Vankit::Privacy
