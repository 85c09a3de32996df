/*
 * Keeps a process-wide list of active cameras and converts points between world, viewport and
 * screen space. The activation callbacks maintain the list, which main() and allCameras() filter
 * again when called. Screen conversions go through viewport space, and both directions share
 * HalfExtents, so a change to the projection there reaches points and rays alike.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/device/DeviceProfile.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/WorldSpace.h"
#include "engine/scene/SceneCodecs.h"

namespace Engine {

namespace {
// Cameras that are active and enabled, in the order they became so.
std::vector<Camera*>& Live() {
    // The vector is never deleted, so a camera destroyed during static teardown can still call
    // Forget. The registered callback empties it but keeps the same object.
    static std::vector<Camera*>* live = [] {
        auto* v = new std::vector<Camera*>();
        ProcessState::Register("Engine.Camera.live", [v] { v->clear(); });
        return v;
    }();
    return *live;
}

// Does nothing when the camera is absent, and keeps the others in order, which decides the camera
// main() picks.
void Forget(Camera* c) {
    auto& v = Live();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
}  // namespace

// The list holds raw pointers, so the entry must go before the object does.
Camera::~Camera() { Forget(this); }

Camera* Camera::main() {
    for (Camera* c : Live())
        if (c->alive() && c->isActiveAndEnabled() && c->CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Live())
        if (c->alive() && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

void Camera::OnActivated() {
    // Removing first prevents a duplicate entry and puts a reactivated camera at the end.
    Forget(this);
    Live().push_back(this);
}
void Camera::OnDeactivated() { Forget(this); }
void Camera::OnDestroyed() { Forget(this); }

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
    targetTexture = texture ? Asset<RenderTexture>(std::move(texture), "") : Asset<RenderTexture>();
}

int Camera::pixelWidth() const { return target() ? target()->width : Device::Profile().screenWidth; }
int Camera::pixelHeight() const { return target() ? target()->height : Device::Profile().screenHeight; }

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

// Orthographic extents ignore distance. In perspective they grow with it: a 60 degree view at
// distance 10 has a half height of tan(30°) * 10, about 5.77.
Vector2 Camera::HalfExtents(float distance) const {
    if (orthographic) return {orthographicSize * aspect(), orthographicSize};
    const float half = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * distance;
    return {half * aspect(), half};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    // The inverse rotation turns the world offset into camera axes. With an orthographicSize of 5,
    // a local y of 2.5 maps to 0.5 + 0.5 * 2.5 / 5 = 0.75.
    const Vector3 local = Quaternion::Inverse(WorldRotation(transform())) * (world - WorldPosition(transform()));
    const Vector2 half = HalfExtents(local.z);
    return {0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector2 half = HalfExtents(viewport.z);
    const Vector3 local((viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y, viewport.z);
    return WorldPosition(transform()) + WorldRotation(transform()) * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    // At least 1, so a zero-sized target or screen cannot cause a division by zero.
    const float w = static_cast<float>(std::max(pixelWidth(), 1));
    const float h = static_cast<float>(std::max(pixelHeight(), 1));
    return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // The incoming z is replaced by the near plane distance, which is why ScreenPointToRay can
    // pass 0.
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(origin, WorldForward(transform()));
    return Ray(origin, origin - WorldPosition(transform()));
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const float w = static_cast<float>(std::max(pixelWidth(), 1));
    const float h = static_cast<float>(std::max(pixelHeight(), 1));
    return ViewportPointToRay({screen.x / w, screen.y / h, 0});
}

void Camera::Render() {
    if (RenderTexture* t = target()) t->Fill(backgroundColor);
}

// aspect_ is not listed, so an aspect set by SetAspect is not carried by this table.
void Camera::DeclareFields(Serial::TableBuilder<Camera>& t) {
    t.Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("targetTexture", &Camera::targetTexture);
}

}  // namespace Engine
