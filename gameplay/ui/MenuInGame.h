#pragma once
// The heads-up panel of a level: death count, running play time, frame rate (when a label is
// set), the jump button (pointer down requests a jump) and the movement joystick.
#include <string>

#include "core/ui/UIPanelSingleton.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Text.h"

namespace Palewick::UI {

class MenuInGame : public Vankit::UISystem::UIPanelSingleton<MenuInGame> {
public:
    static constexpr const char* kTypeName = "MenuInGame";

    Engine::Ref<Engine::Joystick> moveJoystickReference;
    Engine::Ref<Engine::EventTrigger> jumpEventTriggerBtn;
    std::string moveJoystickRegisteredName = "PlayerMove";
    Engine::Ref<Engine::Text> deadCountText;
    Engine::Ref<Engine::Text> timePlayText;
    Engine::Ref<Engine::Text> fpsText;
    float fpsRefreshRate = 0.25f;

    Engine::Joystick* CachedMoveJoystick() const { return _cachedMoveJoystick.get(); }
    bool TrySetJoystickInteractable(bool interactable);
    bool TrySetJoystickVisible(bool visible);

    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Tick() override;

    void UpdateDeadCount(int count);
    void UpdateTimePlay(const std::string& text);

    static void DeclareFields(Engine::Serial::TableBuilder<MenuInGame>& t);

private:
    void RefreshJoystickCache();
    Engine::Ref<Engine::Joystick> _cachedMoveJoystick;
    float _fpsTimer = 0;
    int _fpsFrameCount = 0;
};

}  // namespace Palewick::UI

namespace Palewick::UI {

// Shows the in-level menu through the scene's panel system when the level starts.
class MenuInGameOnStart : public Engine::Component {
public:
    static constexpr const char* kTypeName = "MenuInGameOnStart";
    void OnStart() override;
};

}  // namespace Palewick::UI
