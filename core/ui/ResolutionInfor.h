#pragma once
// One known device shape for the canvas fitter: its aspect (long side over short side) and the
// camera size, field of view and scaler balance that suit it.
#include <string>

#include "engine/serial/Fwd.h"

namespace Vankit::UISystem {

struct ResolutionInfor {
    static constexpr const char* kTypeName = "ResolutionInfor";

    std::string Name;
    float AspectCam = 0.0f;
    float CamSize = 10.0f;
    float PerspectiveSize = 60.0f;
    float MatchPortrait = 0.5f;
    float MatchLandscape = 0.5f;

    static void DeclareFields(Engine::Serial::TableBuilder<ResolutionInfor>& t);
};

}  // namespace Vankit::UISystem
