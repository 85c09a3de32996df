/*
 * Decides whether the running app version calls for an update and shows a popup that links to the
 * store. The check is handed to the remote-config layer, refreshes the store settings, then
 * decides on a later main-thread turn. Showing the popup saves the time scale and sets it to 0;
 * closing it restores the saved scale. The registered instance and the decision live in one
 * process-wide state.
 */
#include "analytics/ForceUpdate.h"

#include <algorithm>
#include <exception>

#include "analytics/AnalyticsPlatform.h"
#include "analytics/ErrorText.h"
#include "analytics/StoreConfig.h"
#include "core/logger/VLogger.h"
#include "core/services/EngineUtils.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/task/MainThreadQueue.h"

namespace Vankit::Extensions {

using Logger::VLogger;
using Remote::StoreConfig;

namespace {
constexpr const char* kChannel = "ForceUpdate";

struct State {
    Engine::Ref<ForceUpdate> instance;
    bool decided = false;
    ForceUpdate::UpdateMode decision = ForceUpdate::UpdateMode::None;
};
// The state is allocated once and never deleted; a reset assigns a fresh State at the same
// address, so the static pointer and references to it stay valid.
State& S() {
    static State* s = [] {
        auto* st = new State();
        Engine::ProcessState::Register("Vankit.ForceUpdate", [st] { *st = State{}; });
        return st;
    }();
    return *s;
}

bool Printable(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        // The unsigned cast lets UTF-8 bytes pass: 0xC3 is 195, but as a signed char it would be
        // -61 and fall under the 0x20 test.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}
}  // namespace

void ForceUpdate::Initialize() {
    VLogger::LogInfo("[Vankit] Initialize ForceUpdate", kChannel);
    AnalyticsPlatform::RemoteConfigInstance::TryCall([] { CheckUpdatedApp(); });
}

void ForceUpdate::CheckUpdatedApp() {
    VLogger::LogInfo("[Vankit] ForceUpdate Checking for updates", kChannel);
    StoreConfig::Instance()->ForceFetch();
    // The decision runs on a later turn of the main thread (where the fetch completed).
    Engine::MainThreadContext::Post([] {
        const bool hard = StoreConfig::Instance()->ForceUpdate;
        VLogger::LogInfo(Engine::Format("[Vankit] ForceUpdate {0} - {1}", IsNewVersionAvailable(), hard), kChannel);
        auto& s = S();
        // Set even when no update is found, so Decided() true with Decision() None means the check
        // ran and no popup was shown.
        s.decided = true;
        if (!IsNewVersionAvailable()) return;
        ShowPopup(hard ? UpdateMode::Hard : UpdateMode::Soft);
    });
}

// Tests membership, not order: with a list of 1.2 and 1.3, version 1.3 gives false and 1.1 gives
// true. An empty list or a thrown error gives false, so missing settings don't bring up the popup.
bool ForceUpdate::IsNewVersionAvailable() {
    try {
        const auto& list = StoreConfig::Instance()->ListVersion;
        if (list.empty()) return false;
        const std::string& version = Engine::Device::Profile().appVersionName;
        return std::find(list.begin(), list.end(), version) == list.end();
    } catch (...) {
        VLogger::LogError("[Vankit] ForceUpdate Check available update error: " +
                              AnalyticsPlatform::ErrorMessage(std::current_exception()),
                          kChannel);
        return false;
    }
}

void ForceUpdate::ShowPopup(UpdateMode mode) {
    // The instance registered at creation; without it or its popup nothing is shown or paused.
    ForceUpdate* self = S().instance.get();
    ForceUpdatePopup* popup = self ? self->forceUpdatePopup.get() : nullptr;
    if (!popup) {
        VLogger::LogError(self ? "[Vankit] ForceUpdate: no popup is assigned; the update popup is not shown"
                               : "[Vankit] ForceUpdate: no ForceUpdate instance; the update popup is not shown",
                          kChannel);
        return;
    }
    if (mode != UpdateMode::None) {
        S().decision = mode;
        // Saved before the scale goes to 0: a game running at 1 stops, and ClosePopup puts 1 back.
        self->savedTimeScale = EngineUtils::TimeScale();
        EngineUtils::SetTimeScale(0);
    }
    popup->Show(mode);
}

void ForceUpdate::ClosePopup() {
    if (ForceUpdate* self = S().instance.get()) EngineUtils::SetTimeScale(self->savedTimeScale);
}

Engine::Ref<ForceUpdate> ForceUpdate::Instance() {
    auto& s = S();
    if (s.instance.alive()) return s.instance;
    if (auto* found = Engine::World::Main().FindFirstOfType<ForceUpdate>(); found && found->alive()) {
        s.instance = Engine::Ref<ForceUpdate>(found);
        return s.instance;
    }
    VLogger::LogWarning("[Vankit] ForceUpdate instance not found, creating new instance", kChannel);
    // OnCreate stores the new component in s.instance, so the return below relies on its having
    // run by then.
    Engine::World::Main().CreateObject("ForceUpdate").AddComponent<ForceUpdate>();
    return s.instance;
}

bool ForceUpdate::IsInstanceValid() { return S().instance.alive(); }
bool ForceUpdate::Decided() { return S().decided; }
ForceUpdate::UpdateMode ForceUpdate::Decision() { return S().decision; }

bool ForceUpdate::IsStoreLink(const std::string& url) {
    for (const char* scheme : {"https://", "market://"}) {
        const std::string_view head(scheme);
        if (url.size() > head.size() && url.compare(0, head.size(), head) == 0 && Printable(url)) return true;
    }
    return false;
}

void ForceUpdate::OnCreate() {
    auto& s = S();
    if (s.instance.alive() && s.instance.get() != this) {
        VLogger::LogWarning("[Vankit] ForceUpdate multiple instance found!", kChannel);
        // The first live instance keeps its place; a later one destroys its own object and does
        // not register.
        Engine::Destroy(gameObject());
        return;
    }
    s.instance = Engine::Ref<ForceUpdate>(this);
}

// ---- popup ----

void ForceUpdatePopup::OnStart() {
    // The click handlers hold this reference instead of a raw pointer, so a click after the popup
    // is destroyed does nothing.
    Engine::Ref<ForceUpdatePopup> self(this);
    if (auto* b = btnUpdate.get()) b->onClick.Add(*this, [self] {
        if (auto* p = self.get()) p->OnUpdate();
    });
    if (auto* b = btnClose.get()) b->onClick.Add(*this, [self] {
        if (auto* p = self.get()) p->OnClose();
    });
}

void ForceUpdatePopup::Show(ForceUpdate::UpdateMode mode) {
    if (mode == ForceUpdate::UpdateMode::None) {
        VLogger::LogWarning("[ForceUpdate] Should not be here!", "default");
        return;
    }
    gameObject().SetActive(true);
    isSoftUpdate = mode == ForceUpdate::UpdateMode::Soft;
    // Only a soft update offers the close button; a hard one hides it.
    if (auto* b = btnClose.get()) b->gameObject().SetActive(isSoftUpdate);
}

void ForceUpdatePopup::OnUpdate() {
    const std::string url = StoreConfig::Instance()->GooglePlayLinkGame;
    if (ForceUpdate::IsStoreLink(url))
        Engine::Application::OpenURL(url);
    else
        VLogger::LogError("[Vankit] ForceUpdate: the store link is not an https:// or market:// address; nothing opened",
                          kChannel);
    // A soft update resumes the game even if the link was refused; a hard one keeps the popup up
    // and the time scale at 0.
    if (isSoftUpdate) {
        ForceUpdate::ClosePopup();
        gameObject().SetActive(false);
    }
}

void ForceUpdatePopup::OnClose() {
    ForceUpdate::ClosePopup();
    gameObject().SetActive(false);
}

}  // namespace Vankit::Extensions
