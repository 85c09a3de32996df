/*
 * Fills the engine's type registry with the data asset types and components of the panel and
 * button UI. Plain data types go in through RegisterType and scene components through
 * RegisterComponent, whose optional second argument names a base component. Each base named here
 * is itself registered earlier in the function, and a new derived type should keep to that order.
 */
#include "core/ui/ButtonScaler.h"
#include "core/ui/CanvasFollowDevice.h"
#include "core/ui/GameCamera.h"
#include "core/ui/SamplePanels.h"
#include "core/ui/UIAnimationPreset.h"
#include "core/ui/UIAssets.h"
#include "core/ui/UIButton.h"
#include "core/ui/UIButtonConfig.h"
#include "core/ui/UIButtonToggle.h"
#include "core/ui/UIPanel.h"
#include "core/ui/UISO.h"
#include "core/ui/UISystem.h"
#include "core/ui/UiRegistration.h"
#include "engine/scene/ComponentRegistry.h"

namespace Vankit::UISystem {

void RegisterPanelTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterType<UIAnimationPreset>(registry);
    Engine::RegisterType<UISO>(registry);
    Engine::RegisterType<UIAssets>(registry);
    Engine::RegisterType<UIButtonConfig>(registry);
    Engine::RegisterComponent<UIPanel>(registry);
    // UIPanel is named as the base because SampleMenu's direct base, the UIPanelSingleton
    // template, is not registered here.
    Engine::RegisterComponent<SampleMenu, UIPanel>(registry);
    Engine::RegisterComponent<SampleUI, SampleMenu>(registry);
    Engine::RegisterComponent<SamplePopup, UIPanel>(registry);
    Engine::RegisterComponent<UISystem>(registry);
    Engine::RegisterComponent<GameCamera>(registry);
    Engine::RegisterComponent<CanvasFollowDevice>(registry);
    Engine::RegisterComponent<UIButton>(registry);
    Engine::RegisterComponent<UIButtonToggle, UIButton>(registry);
    Engine::RegisterComponent<ButtonScaler>(registry);
}

}  // namespace Vankit::UISystem
