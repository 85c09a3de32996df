#pragma once
// The running tweens: installation in the frame loop, global kills and counts.
// Install() adds the phase-11 hook (Normal and Unscaled tweens) and the fixed-step hook (Fixed
// tweens); the app and the fixtures call it once after each process reset, before any other
// fixed-step facility installs, so fixed-mode tweens run before the simulation. It is
// idempotent. A process reset drops every tween without callbacks and uninstalls the hooks.
#include <cstddef>

#include "engine/math/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Tweens {
public:
    static void Install();
    static bool Installed();

    // Ends every running tween (top level; sequences with what they drive). complete: jump to
    // the end and run OnComplete first. Returns the number of tweens ended.
    static std::size_t KillAll(bool complete = false);
    // Ends every tween whose target is `target`, also inside sequences (a sequence then stops
    // driving it). Returns the number ended.
    static std::size_t Kill(const TweenTarget& target, bool complete = false);
    // Running top-level tweens (playing or paused); a sequence counts once.
    static std::size_t Count();
    // True when some running tween (or a tween inside a running sequence) has this target.
    static bool IsTweening(const TweenTarget& target);

    // Ease of new tweens (OutQuad until changed; a process reset restores it).
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

    // One pass over the running tweens, in creation order: frame phase 11 (Normal and Unscaled
    // tweens) and one fixed step (Fixed tweens). The hooks call these; so does the benchmark.
    static void UpdateFrame();
    static void UpdateFixedStep();
};

}  // namespace Engine
