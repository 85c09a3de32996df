/*
 * Runs a routine that waits for set frame numbers and asks the UI services for one thing at a
 * time, while a check late in each frame compares what is on screen with what it last saw and logs
 * the differences. The routine logs what it requests, the watcher what came of it. The routine
 * stops after starting the home scene load; the watcher ends the tour by destroying the object
 * once the transition screen returns to its idle state.
 */
#include "app/UiTour.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/Report.h"

#include "core/SceneName.h"
#include "core/scene/LoadingTransitionManager.h"
#include "core/scene/SceneLoadManager.h"
#include "core/toast/ToastManager.h"
#include "core/ui/SamplePanels.h"
#include "core/ui/UISystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/routine/Waits.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace App {

namespace {

using Vankit::ToastNotification::ToastManager;

void Say(const std::string& text) { Report("UI tour: " + text); }

// The frames of each step (the splash report runs at 1 s).
constexpr std::int64_t kShowPanelFrame = 20;
// Absolute frame counts, not delays, so they have to rise in step order: the panel stays up for 50
// - 20 = 30 frames, and a number below the previous step's would add no wait at all.
constexpr std::int64_t kHidePanelFrame = 50;
constexpr std::int64_t kToastFrame = 90;
constexpr std::int64_t kLoadFrame = 150;

// Kept across loads (scene data) so that it sees the transition screen through to its end.
class UiTour : public Engine::Component {
public:
    static constexpr const char* kTypeName = "UiTour";

    void OnStart() override { StartRoutine(Run()); }

    // One line whenever a toast appears or hides and whenever the transition screen changes state.
    void LateTick() override {
        WatchToasts();
        WatchTransition();
    }

private:
    // Builds the set of active toast items afresh and compares it with the set from the previous
    // call. Without a manager it returns before touching that set, so the next call that finds one
    // still compares against the old contents.
    void WatchToasts() {
        if (!ToastManager::IsInstanceValid()) return;
        auto toasts = ToastManager::Instance();
        std::set<const void*> showing;
        std::vector<std::pair<const void*, std::string>> appeared;
        for (const auto& info : toasts->listToastSettingInfo)
            for (const auto& item : info.listToastDisplayItem) {
                if (!item || !item->gameObject().activeInHierarchy()) continue;
                showing.insert(item.get());
                if (toastsShown_.count(item.get())) continue;
                const std::string text = item->toastText ? item->toastText->text : "";
                // Stored when the item appears because the hidden line below has only the pointer
                // to go by; it uses that pointer as a key and never follows it, so the item may be
                // gone by then.
                toastTexts_[item.get()] = text;
                appeared.emplace_back(item.get(), fmt::format("toast \"{}\" on screen ({})", text,
                                                              Engine::EnumToString(info.itemType)));
            }
        // Hidden lines go out before new ones, so when one toast gives way to another in the same
        // frame the log shows the old one leaving first.
        for (const void* item : toastsShown_)
            if (!showing.count(item)) Say(fmt::format("toast \"{}\" hidden", toastTexts_[item]));
        for (const auto& [item, line] : appeared) Say(line);
        toastsShown_ = std::move(showing);
    }

    void WatchTransition() {
        using Vankit::SceneSystem::LoadingTransitionManager;
        if (!LoadingTransitionManager::IsInstanceValid()) return;
        auto screen = LoadingTransitionManager::Instance();
        if (!screen->animator) return;
        const std::string state = screen->animator->GetCurrentAnimatorStateInfo().name;
        if (state == transitionState_) return;
        // The first state seen is only a starting point. If the screen goes from idle to another
        // state and back, the first idle is stored in silence, the other state is logged and the
        // second idle ends the tour; without this check the tour would end on the first one.
        const bool first = transitionState_.empty();
        transitionState_ = state;
        if (first) return;
        const std::string percent = screen->percentTxt ? screen->percentTxt->text : "";
        Say(fmt::format("transition screen plays {}{}", state, percent.empty() ? "" : " (bar at " + percent + ")"));
        if (state == screen->nameAnimIdle) {
            Say("tour done");
            Engine::Destroy(gameObject());
        }
    }

    std::set<const void*> toastsShown_;
    std::map<const void*, std::string> toastTexts_;
    std::string transitionState_;

    static Engine::Routine UntilFrame(std::int64_t frame) {
        while (Engine::Time::frameCount() < frame) co_await Engine::NextFrame{};
    }

    Engine::Routine Run() {
        co_await UntilFrame(kShowPanelFrame);
        ShowPanel();
        co_await UntilFrame(kHidePanelFrame);
        HidePanel();
        co_await UntilFrame(kToastFrame);
        ShowToasts();
        co_await UntilFrame(kLoadFrame);
        LoadHome();
    }

    static void ShowPanel() {
        using Vankit::UISystem::SamplePopup;
        if (!Vankit::UISystem::UISystem::IsInstanceValid()) {
            Say("no UI system in this scene; panel step skipped");
            return;
        }
        auto ui = Vankit::UISystem::UISystem::Instance();
        // The callback captures nothing, so it can run after this function has returned or the
        // tour object is gone.
        SamplePopup* popup = ui->ShowPanel<SamplePopup>(
            {}, [](Vankit::UISystem::UIPanel* p) { Say(fmt::format("panel '{}' hidden and kept for reuse", p->ID)); });
        if (popup) Say(fmt::format("panel '{}' shown on the popup layer", popup->ID));
    }

    static void HidePanel() {
        if (!Vankit::UISystem::UISystem::IsInstanceValid()) return;
        auto ui = Vankit::UISystem::UISystem::Instance();
        // Looks the ID up by panel type, so no panel pointer has to be kept over the frames
        // between showing and hiding.
        Say(fmt::format("hiding panel '{}'", ui->GetPanelId<Vankit::UISystem::SamplePopup>()));
        ui->HidePanel<Vankit::UISystem::SamplePopup>();
    }

    static void ShowToasts() {
        if (!ToastManager::IsInstanceValid()) {
            Say("no toast service in this scene; toast step skipped");
            return;
        }
        auto toasts = ToastManager::Instance();
        toasts->Show({"Welcome back!"}, ToastManager::ToastItemType::Info, ToastManager::ToastMode::Normal);
        Say("toast \"Welcome back!\" (Info, shown at once)");
        toasts->Show({"Daily reward ready"}, ToastManager::ToastItemType::Success, ToastManager::ToastMode::Queue);
        toasts->Show({"New skin unlocked"}, ToastManager::ToastItemType::Success, ToastManager::ToastMode::Queue);
        Say("toasts \"Daily reward ready\" and \"New skin unlocked\" queued (Success, one after the other)");
    }

    static void LoadHome() {
        using Vankit::SceneSystem::SceneLoadManager;
        if (!SceneLoadManager::IsInstanceValid()) {
            Say("no scene loader; loading HomeScene directly");
            Engine::SceneManager::Main().LoadScene(Vankit::Core::SceneName::nameSceneHome);
            return;
        }
        // Set before the load starts, so it is in place whenever the scene becomes active. The
        // slot is static: this replaces any callback stored there before.
        SceneLoadManager::callbackAfterActiveScene = [] { Say("HomeScene is active; the transition screen opens"); };
        Say("covered load of HomeScene through the transition screen");
        SceneLoadManager::Instance()->LoadSceneHome(true, Engine::LoadMode::Single, true, 0.0f);
    }
};

}  // namespace

void RegisterUiTour(Engine::TypeRegistry& registry) { Engine::RegisterComponent<UiTour>(registry); }

}  // namespace App
