/*
 * Runs the consent flow at start and publishes its outcome in static flags, which the AppsFlyer
 * start polls. The info update leads to the form, the form's closing to EndFlow, and a timer
 * started beside them sets the completed flag if no answer comes. A failed update goes to EndFlow
 * directly. SDK callbacks hold a Ref, so an answer that arrives after the component is gone is
 * ignored. The tracking part shares the process reset and reports that tracking is not available.
 */
#include "analytics/ConsentManagementPlatform.h"

#include "core/logger/VLogger.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/routine/Waits.h"

namespace Vankit::Privacy {

using Logger::VLogger;
namespace Sdk = Platform::Consent;

namespace {
constexpr const char* kChannel = "default";
constexpr const char* kHead = "[Vankit] ConsentManagementPlatform: ";

void Info(const std::string& text) { VLogger::LogInfo(kHead + text, kChannel); }
void Error(const std::string& text) { VLogger::LogError(kHead + text, kChannel); }

// Not just a name lookup: it refreshes LastConsentStatus from the SDK, and both callers read that
// field afterwards, so the call must come before they work out the consent.
std::string CurrentStatusName() {
    ConsentManagementPlatform::LastConsentStatus = Sdk::ConsentInformation::GetConsentStatus();
    return Sdk::StatusName(ConsentManagementPlatform::LastConsentStatus);
}

}  // namespace

// Both components call this from OnCreate, so either alone is enough; the static keeps it to one
// registration, which resets the flags of both.
void ConsentManagementPlatform::RegisterProcessState() {
    static const bool registered = [] {
        Engine::ProcessState::Register("Vankit.ConsentFlags", [] {
            ConsentManagementPlatform::IsShowConsentFormCompleted = false;
            ConsentManagementPlatform::IsUserConsent = false;
            ConsentManagementPlatform::LastConsentStatus = Sdk::ConsentStatus::Unknown;
            AppTrackingTransparency::atTrackingDone = false;
            AppTrackingTransparency::onRequestDone = nullptr;
        });
        return true;
    }();
    (void)registered;
}

void ConsentManagementPlatform::DeclareFields(Engine::Serial::TableBuilder<ConsentManagementPlatform>& t) {
    t.Field("requestOnStart", &ConsentManagementPlatform::requestOnStart)
        .Field("isShowTestEditor", &ConsentManagementPlatform::isShowTestEditor)
        .Field("listTestDeviceHashedId", &ConsentManagementPlatform::listTestDeviceHashedId)
        .Field("maxTimeWaitConsentFormCompleted", &ConsentManagementPlatform::maxTimeWaitConsentFormCompleted);
}

void ConsentManagementPlatform::OnCreate() {
    RegisterProcessState();
    SingletonComponent::OnCreate();
}

void ConsentManagementPlatform::OnStart() {
    if (IsDuplicate()) return;
    // Without a request on start the timer still runs, so code waiting for the completed flag is
    // released anyway.
    if (requestOnStart) InitializePrivacySettings();
    else StartTimeout();
}

bool ConsentManagementPlatform::CanRequestAds() const { return Sdk::ConsentInformation::CanRequestAds(); }

void ConsentManagementPlatform::InitializePrivacySettings() {
    StartTimeout();
    RequestConsentInfo();
}

void ConsentManagementPlatform::RequestConsentInfo() {
    // The SDK's default debug settings: listTestDeviceHashedId is not passed on.
    Sdk::ConsentRequestParameters request;
    Engine::Ref<ConsentManagementPlatform> self(this);
    Sdk::ConsentInformation::Update(request, [self](std::optional<Sdk::FormError> error) {
        if (auto* c = self.get()) c->OnConsentInfoUpdated(std::move(error));
    });
    Info("Đang request consent info");
}

void ConsentManagementPlatform::OnConsentInfoUpdated(std::optional<Sdk::FormError> error) {
    if (!error) {
        Info("Cập nhật consent thành công");
        Engine::Ref<ConsentManagementPlatform> self(this);
        // The SDK also calls back when no form is needed, so OnConsentFormClosed is the normal end
        // even for users who see nothing.
        Sdk::ConsentForm::LoadAndShowConsentFormIfRequired([self](std::optional<Sdk::FormError> formError) {
            if (auto* c = self.get()) c->OnConsentFormClosed(std::move(formError));
        });
        return;
    }
    Error("Lỗi cập nhật consent: " + error->message);
    const std::string status = CurrentStatusName();
    Info(Engine::Format("Cập nhật thông tin consent thất bại, trạng thái consent hiện tại - {0}", status));
    // A failed update is no consent, unless the SDK already holds one.
    EndFlow(LastConsentStatus == Sdk::ConsentStatus::Obtained);
}

void ConsentManagementPlatform::OnConsentFormClosed(std::optional<Sdk::FormError> error) {
    const std::string status = CurrentStatusName();
    Info(Engine::Format("Đóng form consent, trạng thái consent hiện tại - {0}", status));
    bool consent = false;
    if (error) {
        Error("Lỗi hiển thị form consent: " + error->message);
    } else {
        Info("Hiển thị form consent thành công");
        // Only Obtained counts. NotRequired without an error gives IsUserConsent false and
        // completed true; LastConsentStatus is what tells that case apart.
        consent = LastConsentStatus == Sdk::ConsentStatus::Obtained;
    }
    EndFlow(consent);
}

void ConsentManagementPlatform::EndFlow(bool consent) {
    // The answer is stored before the completed flag, so whoever sees the flow as ended finds its
    // answer in place.
    IsUserConsent = consent;
    IsShowConsentFormCompleted = true;
    StopRoutine(timeout_);
}

void ConsentManagementPlatform::StartTimeout() {
    // Stopping the old timer first leaves only one running when the flow is started again.
    StopRoutine(timeout_);
    timeout_ = StartRoutine(Timeout(maxTimeWaitConsentFormCompleted));
}

Engine::Routine ConsentManagementPlatform::Timeout(float seconds) {
    if (IsShowConsentFormCompleted) {
        Info("Consent form completed, no need to wait timeout");
        co_return;
    }
    Info("Set timeout for consent form completed, timeout: " + Engine::ToText(Engine::FormatValue(seconds)));
    co_await Engine::WaitForSeconds{seconds};
    if (IsShowConsentFormCompleted) {
        Info("Consent form completed, cancel timeout");
        co_return;
    }
    // Sets only the completed flag: consent and status keep their values, so a time-out before any
    // answer reads as no consent. With the default 10.0 this happens after ten game seconds; an
    // SDK answer arriving later still goes through EndFlow and can set IsUserConsent to true.
    IsShowConsentFormCompleted = true;
    Error("Timeout waiting for consent form completed");
}

void ConsentManagementPlatform::ShowPrivacyOptionsForm() {
    Info("Đang hiển thị form privacy options...");
    Engine::Ref<ConsentManagementPlatform> self(this);
    Sdk::ConsentForm::ShowPrivacyOptionsForm([self](std::optional<Sdk::FormError> error) {
        auto* c = self.get();
        if (!c) return;
        if (error) Error("Lỗi hiển thị form privacy options: " + error->message);
        else Info("Hiển thị form privacy options thành công");
        if (c->onConsentInfoUpdated) {
            // Moved out and cleared before the call, so it fires once and a callback that installs
            // a successor does not have it wiped.
            auto callback = std::move(c->onConsentInfoUpdated);
            c->onConsentInfoUpdated = nullptr;
            callback(error.has_value());
        }
    });
}

// ---- AppTrackingTransparency ----

void AppTrackingTransparency::DeclareFields(Engine::Serial::TableBuilder<AppTrackingTransparency>& t) {
    t.Field("requestOnStart", &AppTrackingTransparency::requestOnStart)
        .Field("delayTimeRequest", &AppTrackingTransparency::delayTimeRequest)
        .Field("isChecked", &AppTrackingTransparency::isChecked);
}

void AppTrackingTransparency::OnCreate() {
    ConsentManagementPlatform::RegisterProcessState();
    SingletonComponent::OnCreate();
}

void AppTrackingTransparency::OnStart() {
    if (!IsDuplicate() && requestOnStart) Request();
}

bool AppTrackingTransparency::IsOSReady() {
    // Records that the check was made, whatever its result.
    isChecked = true;
    return osReady_;
}

void AppTrackingTransparency::Request() {
    StopRoutine(request_);
    request_ = StartRoutine(RequestRoutine());
}

Engine::Routine AppTrackingTransparency::RequestRoutine() {
    atTrackingDone = false;
    if (!IsOSReady()) {
        VLogger::LogInfo("[Vankit] AppTrackingTransparency: OS version not ready", "Policy");
        // The callback runs before atTrackingDone turns true, so it still reads false there; it is
        // removed before being called and fires once.
        if (onRequestDone) {
            auto callback = std::move(onRequestDone);
            onRequestDone = nullptr;
            callback(false);
        }
        atTrackingDone = true;
    }
    co_return;
}

}  // namespace Vankit::Privacy
