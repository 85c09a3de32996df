/*
 * Takes a one-off picture by pointing a camera at a temporary render target, rendering, and
 * copying the pixels into a texture the caller owns. The target is attached only after it has been
 * created, and detached before it is released.
 */
#include "core/utils/SnapTexture.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"

namespace Vankit::Core {

namespace {
// Truncation towards zero that stays defined for any float.
int Truncate(float v) {
    // The negated test also catches NaN, which fails every comparison. The bound is the largest
    // float below 2^31, so the cast cannot overflow.
    if (!(std::fabs(v) < 2147483520.0f)) return 0;
    return static_cast<int>(v);
}
}  // namespace

std::unique_ptr<Engine::Texture2D> SnapTexture::CaptureScreenshot(Engine::Camera* captureCamera,
                                                                  const Engine::Vector2& size, bool disableCam) {
    // Only a null argument falls back to the main camera; a destroyed one ends in the error below.
    Engine::Camera* camera = captureCamera ? captureCamera : Engine::Camera::main();
    if (!camera || !camera->alive()) {
        Engine::Log::Error("SnapTexture.CaptureScreenshot: there is no camera to capture");
        return nullptr;
    }
    camera->gameObject().SetActive(true);

    const int width = Truncate(size.x);
    const int height = Truncate(size.y);
    auto target = std::make_shared<Engine::RenderTexture>(width, height, 32);
    if (!target->Create()) {
        if (disableCam) camera->gameObject().SetActive(false);
        return nullptr;
    }
    camera->SetTargetTexture(target);
    auto texture = std::make_unique<Engine::Texture2D>(Engine::NewTexture(width, height));

    camera->Render();
    // ReadPixels copies from the active render target, so this must come after Render and before
    // the read.
    Engine::RenderTexture::SetActive(target.get());
    Engine::ReadPixels(*texture, {0, 0, width, height}, 0, 0);

    camera->SetTargetTexture(nullptr);
    Engine::RenderTexture::SetActive(nullptr);
    target->Release();
    target.reset();

    if (disableCam) camera->gameObject().SetActive(false);
    return texture;
}

}  // namespace Vankit::Core
