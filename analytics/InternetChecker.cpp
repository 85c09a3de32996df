/*
 * Turns the device's network state into a shown or hidden popup, driven by one stored checker. The
 * start-up check is posted to the main thread and sets the popup directly, while rechecks from app
 * focus, the retry button or SetCanCheckInternet go through Show, which also stops and restores
 * the time scale. OnCreate has to fill the stored reference first, because OnStart, OnAppFocus and
 * ShowPopup all work against it.
 */
#include "analytics/InternetChecker.h"

#include "core/logger/VLogger.h"
#include "core/services/EngineUtils.h"
#include "core/services/SDKCore.h"
#include "engine/core/ProcessState.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/task/MainThreadQueue.h"

namespace Vankit::Extensions {

using Logger::VLogger;

namespace {
constexpr const char* kChannel = "InternetChecker";

// The reference is allocated once, on first use, and the hook registered with it empties it
// without freeing it, so the returned address stays valid after a reset.
Engine::Ref<InternetChecker>& Stored() {
    static auto* ref = [] {
        auto* r = new Engine::Ref<InternetChecker>();
        Engine::ProcessState::Register("Vankit.InternetChecker", [r] { r->Reset(); });
        return r;
    }();
    return *ref;
}

InternetCheckerPopup* PopupOf(InternetChecker& c) {
    InternetCheckerPopup* popup = c.internetCheckerPopup.get();
    if (!popup) VLogger::LogError("[Vankit] InternetCheckerPopup is not assigned!", kChannel);
    return popup;
}
}  // namespace

Engine::Ref<InternetChecker> InternetChecker::Instance() {
    auto& s = Stored();
    if (s.alive()) return s;
    if (auto* found = Engine::World::Main().FindFirstOfType<InternetChecker>(); found && found->alive()) {
        s = Engine::Ref<InternetChecker>(found);
        return s;
    }
    // The new component stores itself in OnCreate; `s` refers to that same slot, so the return
    // below sees it.
    Engine::World::Main().CreateObject("InternetChecker").AddComponent<InternetChecker>();
    return s;
}

bool InternetChecker::IsInstanceValid() { return Stored().alive(); }

void InternetChecker::OnCreate() {
    auto& s = Stored();
    if (s.alive() && s.get() != this) {
        VLogger::LogWarning("[Vankit] InternetChecker multiple instance found!", kChannel);
        // Removes the whole game object of the later checker, not just the component; the first
        // one stays stored.
        Engine::Destroy(gameObject());
        return;
    }
    s = Engine::Ref<InternetChecker>(this);
}

void InternetChecker::OnStart() {
    if (Stored().get() == this && isCheckAtStartup) CheckInternetConnection();
}

void InternetChecker::OnAppFocus(bool focused) {
    if (focused && isCheckOnAppFocus && Stored().get() == this) RecheckInternetConnection();
}

void InternetChecker::CheckInternetConnection() {
    VLogger::LogInfo("[Vankit] Check Internet Connection", kChannel);
    Engine::MainThreadContext::Post(*this, [this] {
        // Set before the popup test, so the start-up decision counts as run even when no popup is
        // assigned.
        startupChecked_ = true;
        // The start-up decision shows or hides directly and leaves the time scale alone.
        if (!PopupOf(*this)) return;
        ShowPopup(canCheckInternet && !HasInternetConnection());
    });
}

void InternetChecker::RecheckInternetConnection() {
    VLogger::LogInfo("[Vankit] Recheck Internet Connection", kChannel);
    if (canCheckInternet) {
        Show(!HasInternetConnection());
    } else {
        VLogger::LogInfo("[Vankit] Internet Checker is disabled!", kChannel);
        Show(false);
    }
}

void InternetChecker::SetCanCheckInternet(bool value) {
    canCheckInternet = value;
    isCheckOnAppFocus = value;
    RecheckInternetConnection();
}

// Acts only on a change of state. With a time scale of 1.5, the first failed recheck saves 1.5 and
// sets 0; a second one finds the popup active and does nothing, so the saved 1.5 is not
// overwritten by 0.
void InternetChecker::Show(bool show) {
    InternetCheckerPopup* popup = PopupOf(*this);
    if (!popup) return;
    const bool active = popup->gameObject().activeSelf();
    if (show && !active) {
        savedTimeScale = EngineUtils::TimeScale();
        EngineUtils::SetTimeScale(0);
        ShowPopup(true);
    } else if (!show && active) {
        EngineUtils::SetTimeScale(savedTimeScale);
        ShowPopup(false);
    }
}

void InternetChecker::ShowPopup(bool show) {
    VLogger::LogInfo("[Vankit] Showing Popup", kChannel);
    InternetChecker* self = Stored().get();
    if (InternetCheckerPopup* popup = self ? self->internetCheckerPopup.get() : nullptr)
        popup->gameObject().SetActive(show);
}

bool InternetChecker::HasInternetConnection() { return Core::SDKCore::CheckInternetConnection(); }

void InternetCheckerPopup::OnStart() {
    if (auto* b = tryAgainBtn.get()) b->onClick.Add(*this, [] {
        if (auto checker = InternetChecker::Instance(); checker.alive()) checker->RecheckInternetConnection();
    });
}

}  // namespace Vankit::Extensions
