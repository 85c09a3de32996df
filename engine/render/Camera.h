#pragma once
// Cameras as presentation records: projection settings, a background colour and an optional
// render target. Nothing is drawn; the projections (world <-> screen, screen point to ray) are
// exact for the camera's world position and rotation (its scale is ignored).
//
// Screen space is in pixels, x to the right and y up from the bottom-left corner, over the
// target's size when the camera has a target, else the screen's (Device::Profile()
// screenWidth x screenHeight). A screen point's z is the distance along the camera's forward.
// Viewport space is the same over [0, 1] x [0, 1].
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class Camera : public Component {
public:
    static constexpr const char* kTypeName = "Camera";
    static constexpr const char* kMainCameraTag = "MainCamera";

    ~Camera() override;

    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;      // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;             // draw order among cameras
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    Asset<RenderTexture> targetTexture;

    // The first enabled camera, active in the hierarchy, tagged "MainCamera" (in the order the
    // cameras became active and enabled); null when there is none.
    static Camera* main();
    // Every camera that is active and enabled, in that order.
    static std::vector<Camera*> allCameras();

    RenderTexture* target() const { return targetTexture.get(); }
    // A target made at run time (null clears it).
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture);

    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel size, unless set explicitly.
    float aspect() const;
    void SetAspect(float value) { aspect_ = value; }
    void ResetAspect() { aspect_ = 0; }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // From the near plane through the screen point (perspective: away from the camera's
    // position; orthographic: along its forward).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Renders once: a camera with a target fills it with the background colour (creating it
    // when needed); without one nothing happens. Works on disabled cameras too.
    void Render();

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    static void DeclareFields(Serial::TableBuilder<Camera>& t);

private:
    // View-space extents at distance 1 (perspective) or absolute (orthographic).
    Vector2 HalfExtents(float distance) const;
    float aspect_ = 0;  // 0: from the pixel size
};

}  // namespace Engine
