#pragma once
// Easing functions over t in [0, 1], shared by the time manager, tweens and UI.
#include "engine/core/EnumNames.h"

namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

// Overshoot of the Back eases; InOutBack uses kBackOvershoot * 1.525.
inline constexpr float kBackOvershoot = 1.70158f;

// t is clamped to [0, 1]; every ease maps 0 to 0 and 1 to 1.
float EvaluateEase(Ease ease, float t);

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::Ease, "Ease", {Engine::Ease::Linear, "Linear"}, {Engine::Ease::InSine, "InSine"},
                  {Engine::Ease::OutSine, "OutSine"}, {Engine::Ease::InOutSine, "InOutSine"},
                  {Engine::Ease::InQuad, "InQuad"}, {Engine::Ease::OutQuad, "OutQuad"},
                  {Engine::Ease::InOutQuad, "InOutQuad"}, {Engine::Ease::InCubic, "InCubic"},
                  {Engine::Ease::OutCubic, "OutCubic"}, {Engine::Ease::InOutCubic, "InOutCubic"},
                  {Engine::Ease::InBack, "InBack"}, {Engine::Ease::OutBack, "OutBack"},
                  {Engine::Ease::InOutBack, "InOutBack"})
