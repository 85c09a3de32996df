#pragma once
// Renders a camera once into a new texture of a given size.
#include <memory>

#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/texture/Texture2D.h"

namespace Vankit::Core {

class SnapTexture {
public:
    // `captureCamera` null means the main camera. The camera's object is activated, rendered
    // into a target of size.x x size.y (truncated) with a 32-bit depth buffer, and the target
    // read into a new RGBA8 texture; the camera's object is deactivated again when `disableCam`.
    // Null (with an error logged) when there is no camera or the size is not 1..16384 a side.
    static std::unique_ptr<Engine::Texture2D> CaptureScreenshot(Engine::Camera* captureCamera,
                                                                const Engine::Vector2& size, bool disableCam);
};

}  // namespace Vankit::Core
