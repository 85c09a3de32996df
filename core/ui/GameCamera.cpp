/*
 * Passes a scene camera to the UI system when the component is activated, and holds two small
 * sample methods that only log. Without a system it warns and leaves the camera unassigned.
 */
#include "core/ui/GameCamera.h"

#include "engine/scene/GameObject.h"
#include "core/logger/VLogger.h"
#include "core/ui/SamplePanels.h"
#include "core/ui/UISystem.h"
#include "engine/scene/World.h"
#include "engine/scene/SceneCodecs.h"

namespace Vankit::UISystem {

void GameCamera::OnActivated() {
    // A camera that is already set and alive wins over the one on this object. The one found here
    // is stored, so later activations reuse it while it lives.
    if (!_sceneCamera.alive()) _sceneCamera = Engine::Ref<Engine::Camera>(GetComponent<Engine::Camera>());
    // The scene's system, never a new one: a scene without a UISystem has nothing to hand over.
    UISystem* system = UISystem::IsInstanceValid() ? UISystem::Instance().get()
                                                   : Engine::World::Main().FindFirstOfType<UISystem>();
    if (!system) {
        Logger::VLogger::LogWarning("GameCamera: the scene has no UISystem", "UISystem");
        return;
    }
    system->SetGameCamera(_sceneCamera.get());
}

void GameCamera::DeclareFields(Engine::Serial::TableBuilder<GameCamera>& t) {
    t.Private("_sceneCamera", &GameCamera::_sceneCamera);
}

void SampleMenu::DoSomething() { Logger::VLogger::LogDebug("DoSomething", "default"); }

// One call logs twice: the base's debug line, then this info line.
void SampleUI::DoSomething() {
    SampleMenu::DoSomething();
    Logger::VLogger::LogInfo("DoSomething", "default");
}

}  // namespace Vankit::UISystem
