#pragma once
// The running animators and their place in the frame loop. Install() adds the phase-12 hook
// (Normal animators on scaled time, not updated while the time scale is 0; UnscaledTime animators
// on the frame's real delta), the fixed-step hook (Fixed animators, by the fixed delta) and the
// scene-build check of declared animator states (AnimatorStateUser.h). It is idempotent; a
// process reset uninstalls, so the app and the fixtures call it after each reset. Animators run
// in the order they were last activated. Main thread only.
#include <cstddef>
#include <string>

#include "engine/core/Result.h"
#include "engine/core/TypeRecord.h"

namespace Engine {

class Animator;
class Scene;

class Animators {
public:
    static void Install();
    static bool Installed();
    // Active, enabled animators that the hooks update.
    static std::size_t Count();
    // One pass: frame phase 12 (Normal and UnscaledTime) and one fixed step (Fixed).
    static void UpdateFrame();
    static void UpdateFixedStep();
    // The scene-build check: every IAnimatorStateUser's states exist in its animator's controller.
    static Result<void> CheckScene(Scene& scene, const std::string& label);

    // Called by Animator when it becomes active and enabled, and when it stops being so.
    static void Track(Animator& animator);
    static void Untrack(Animator& animator);
};

// Registers Animator and RuntimeAnimatorController.
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace Engine
