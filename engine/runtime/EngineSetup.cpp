#include "engine/runtime/EngineSetup.h"

#include "engine/anim/Animators.h"
#include "engine/audio/AudioSources.h"
#include "engine/input/Input.h"
#include "engine/input/InputRegistration.h"
#include "engine/net/WebRequests.h"
#include "engine/physics/Physics.h"
#include "engine/render/CullingGroup.h"
#include "engine/render/RenderRegistration.h"
#include "engine/spline/SplineRegistration.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterRenderTypes(registry);
    RegisterAudioTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterUiTypes(registry);
    RegisterInputTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterSplineTypes(registry);
}

void InstallEngineFacilities() {
    WebRequests::Install();
    Tweens::Install();
    CullingGroups::Install();  // phase 14: culling before audio
    AudioSources::Install();
    Animators::Install();
    Input::Install();
    Ui::Install();
    // Last: the simulation runs after the fixed-mode tweens and animators of each fixed step.
    Physics::Install();
}

}  // namespace Engine
