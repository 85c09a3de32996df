/*
 * Keeps the in-level panel's labels, jump button and joystick connected to the game. Death counts
 * and play times arrive through the event dispatcher while the panel is active, and Tick measures
 * the frame rate itself. Joystick access goes through a cache filled at creation and activation,
 * which the two setters refill when it is empty. The small component at the end asks the panel
 * system to show this panel.
 */
#include "gameplay/ui/MenuInGame.h"

#include <cmath>

#include "core/data/GameLevelData.h"
#include "core/events/EventDispatcher.h"
#include "core/ui/UIEvents.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/time/Time.h"
#include "gameplay/LevelController.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/player/PlayerMovement.h"

namespace Palewick::UI {

using Vankit::Core::EventDispatcher;
using Vankit::UISystem::GameMenuEvents;

// A directly assigned reference wins over the registered name. A name made only of whitespace
// counts as unset, so the cache becomes null without a lookup.
void MenuInGame::RefreshJoystickCache() {
    if (moveJoystickReference.get()) {
        _cachedMoveJoystick = moveJoystickReference;
        return;
    }
    const bool blank = moveJoystickRegisteredName.find_first_not_of(" \t\r\n") == std::string::npos;
    _cachedMoveJoystick = Engine::Ref<Engine::Joystick>(blank ? nullptr : Engine::Joystick::Find(moveJoystickRegisteredName));
}

bool MenuInGame::TrySetJoystickInteractable(bool interactable) {
    // The joystick may not have been found at activation, so an empty cache gets one more lookup.
    // False tells the caller that there is still no joystick.
    if (!_cachedMoveJoystick.get()) RefreshJoystickCache();
    auto* j = _cachedMoveJoystick.get();
    if (!j) return false;
    j->interactable = interactable;
    return true;
}

bool MenuInGame::TrySetJoystickVisible(bool visible) {
    if (!_cachedMoveJoystick.get()) RefreshJoystickCache();
    auto* j = _cachedMoveJoystick.get();
    if (!j) return false;
    j->SetEnabled(visible);
    return true;
}

void MenuInGame::OnCreate() {
    UIPanelSingleton::OnCreate();
    RefreshJoystickCache();
}

void MenuInGame::OnStart() {
    auto level = GamePlay::LevelController::Instance();
    if (level && level->PlayerController()) {
        if (auto* button = jumpEventTriggerBtn.get()) {
            // The press handler captures the Ref and tests it on each press, so a press that finds
            // no player or no movement is ignored.
            Engine::Ref<GamePlay::Player::PlayerController> player(level->PlayerController());
            button->Add(Engine::EventTriggerType::PointerDown, *this, [player](Engine::PointerEventData&) {
                if (auto* p = player.get())
                    if (auto* m = p->Movement()) m->RequestJump();
            });
        }
    }
    // Fills the label from the stored count without waiting for the first UpdateDeadCount event.
    UpdateDeadCount(Vankit::Core::GameLevelData::Instance().DeadCount());
}

// Subscriptions last from activation to deactivation. A listener added here needs its matching
// removal, with the same event name and method, in OnDeactivated.
void MenuInGame::OnActivated() {
    RefreshJoystickCache();
    auto& bus = EventDispatcher::Instance();
    bus.AddListener(Engine::EnumToString(GameMenuEvents::UpdateDeadCount), this, &MenuInGame::UpdateDeadCount);
    bus.AddListener(Engine::EnumToString(GameMenuEvents::UpdateTimePlay), this, &MenuInGame::UpdateTimePlay);
}

void MenuInGame::OnDeactivated() {
    auto& bus = EventDispatcher::Instance();
    bus.RemoveListener(Engine::EnumToString(GameMenuEvents::UpdateDeadCount), this, &MenuInGame::UpdateDeadCount);
    bus.RemoveListener(Engine::EnumToString(GameMenuEvents::UpdateTimePlay), this, &MenuInGame::UpdateTimePlay);
}

void MenuInGame::UpdateDeadCount(int count) {
    if (auto* t = deadCountText.get()) t->text = Engine::Format("Dead: {0}", count);
}

void MenuInGame::UpdateTimePlay(const std::string& text) {
    if (auto* t = timePlayText.get()) t->text = "Time: " + text;
}

// Averages over a window of at least fpsRefreshRate seconds. With the default 0.25 and frames of
// 0.02 s, the 13th frame brings the timer to 0.26, and 13 / 0.26 shows 50. Unscaled time keeps
// slow motion from distorting the result.
void MenuInGame::Tick() {
    auto* label = fpsText.get();
    if (!label) return;
    ++_fpsFrameCount;
    _fpsTimer += Engine::Time::unscaledDelta();
    if (_fpsTimer < fpsRefreshRate) return;
    const double value = std::nearbyint(static_cast<double>(_fpsFrameCount) / _fpsTimer);  // halves to even
    label->text = Engine::Format("FPS: {0}", static_cast<int>(value));
    _fpsTimer = 0;
    _fpsFrameCount = 0;
}

// The strings are the keys of the serial table. The joystick cache and the frame counters are left
// out because they are rebuilt at run time.
void MenuInGame::DeclareFields(Engine::Serial::TableBuilder<MenuInGame>& t) {
    t.Field("moveJoystickReference", &MenuInGame::moveJoystickReference)
        .Field("jumpEventTriggerBtn", &MenuInGame::jumpEventTriggerBtn)
        .Field("moveJoystickRegisteredName", &MenuInGame::moveJoystickRegisteredName)
        .Field("deadCountText", &MenuInGame::deadCountText)
        .Field("timePlayText", &MenuInGame::timePlayText)
        .Field("fpsText", &MenuInGame::fpsText)
        .Field("fpsRefreshRate", &MenuInGame::fpsRefreshRate);
}

}  // namespace Palewick::UI

#include "core/ui/UISystem.h"

namespace Palewick::UI {

void MenuInGameOnStart::OnStart() {
    // Without a live panel system there is nothing to show the panel through, so the start is
    // skipped.
    if (!Vankit::UISystem::UISystem::IsInstanceValid()) return;
    Vankit::UISystem::UISystem::Instance()->ShowPanel<MenuInGame>();
}

}  // namespace Palewick::UI
