#pragma once
// A component that plays named states on an animator declares them here, so the scene loader
// can check them: with animators installed (Animators::Install), building a scene fails when a
// declared state is missing from the animator's controller, with an error naming the file, the
// object and the component. Components without this interface, and animators without a
// controller, are not checked.
#include <string>
#include <vector>

namespace Engine {

class Animator;

class IAnimatorStateUser {
public:
    virtual ~IAnimatorStateUser() = default;
    // The state names this component plays.
    virtual std::vector<std::string> AnimatorStatesUsed() const = 0;
    // The animator that plays them; default: the Animator on the component's own object.
    virtual const Animator* StatesAnimator() const;
};

}  // namespace Engine
