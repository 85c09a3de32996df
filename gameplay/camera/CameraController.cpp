/*
 * Shakes the camera on a death and turns the orbital rig by touch. Finger events pick and release
 * one tracked finger; Tick then reads how far that finger moved since the last frame, smooths the
 * movement and adds it to the rig's axes. Listeners come and go in matching pairs: the shake
 * between OnStart and OnDestroyed, the touch input between OnActivated and OnDeactivated.
 */
#include "gameplay/camera/CameraController.h"

#include <cmath>

#include "core/events/EventConstants.h"
#include "core/events/EventDispatcher.h"
#include "engine/device/DeviceProfile.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerEvents.h"

namespace Palewick::GamePlay {

using Vankit::Core::EventConstants;
using Vankit::Core::EventDispatcher;

void CameraController::GenerateImpulse() {
    if (auto* s = _impulseSource.get()) s->GenerateImpulse();
}
void CameraController::GenerateImpulseWithForce(float force) {
    if (auto* s = _impulseSource.get()) s->GenerateImpulseWithForce(force);
}
void CameraController::GenerateImpulseWithVelocity(const Engine::Vector3& velocity) {
    if (auto* s = _impulseSource.get()) s->GenerateImpulseWithVelocity(velocity);
}
void CameraController::GenerateImpulseAtPositionWithVelocity(const Engine::Vector3& position, const Engine::Vector3& velocity) {
    if (auto* s = _impulseSource.get()) s->GenerateImpulseAtPositionWithVelocity(position, velocity);
}

void CameraController::OnCreate() {
    // A source that is already assigned wins over the one found through GetRef. With neither, the
    // impulse methods do nothing.
    if (!_impulseSource.get()) _impulseSource = GetRef<Engine::ImpulseSource>();
}
void CameraController::OnStart() {
    EventDispatcher::Instance().AddListener(EventConstants::Dead, this, &CameraController::DeadEventRegisterListener);
}
void CameraController::OnDestroyed() {
    EventDispatcher::Instance().RemoveListener(EventConstants::Dead, this, &CameraController::DeadEventRegisterListener);
}

void CameraController::DeclareFields(Engine::Serial::TableBuilder<CameraController>& t) {
    t.Field("_impulseSource", &CameraController::_impulseSource);
}

namespace Camera {

void CameraOrbitInput::OnCreate() {
    _orbital = GetRef<Engine::OrbitalFollow>();
    // Read before a drag can change the axes, since ResetOrbital restores these values.
    if (auto* o = _orbital.get()) {
        _initialHorizontal = o->horizontalAxis.value;
        _initialVertical = o->verticalAxis.value;
        _initialRadius = o->radius;
    }
}

void CameraOrbitInput::OnActivated() {
    Engine::EnhancedTouch::Enable();
    // The tokens are kept because OnDeactivated needs them to remove these two lambdas.
    _downToken = Engine::EnhancedTouch::onFingerDown().Add(*this, [this](const Engine::Finger& f) { FingerDown(f); });
    _upToken = Engine::EnhancedTouch::onFingerUp().Add(*this, [this](const Engine::Finger& f) { FingerUp(f); });
    EventDispatcher::Instance().AddListener(EventConstants::Revive, this, &CameraOrbitInput::OnPlayerRevive);
}

void CameraOrbitInput::OnDeactivated() {
    Engine::EnhancedTouch::onFingerDown().Remove(_downToken);
    Engine::EnhancedTouch::onFingerUp().Remove(_upToken);
    Engine::EnhancedTouch::Disable();
    EventDispatcher::Instance().RemoveListener(EventConstants::Revive, this, &CameraOrbitInput::OnPlayerRevive);
    // A finger lifted while the component is off sends no up event here, so it is let go now
    // rather than left stale for the next activation.
    DropFinger();
}

// Clears the smoothed delta as well as the finger, so the turn stops at once. FingerUp keeps the
// delta, so after a normal release the turn fades out.
void CameraOrbitInput::DropFinger() {
    _activeFingerId = -1;
    _smoothedDelta = {};
    _orbitFingerPrevScreenPos = {};
}

void CameraOrbitInput::SetRotationEnabled(bool enabled) {
    if (enabled == _rotationEnabled) return;
    _rotationEnabled = enabled;
    if (!enabled) DropFinger();
}

void CameraOrbitInput::ResetOrbital() {
    if (auto* o = _orbital.get()) {
        o->horizontalAxis.value = _initialHorizontal;
        o->radius = _initialRadius;
        // Clamped because the axis range may not contain the value the rig began with.
        o->verticalAxis.value = Engine::Mathf::Clamp(_initialVertical, o->verticalAxis.range.x, o->verticalAxis.range.y);
    }
    DropFinger();
}

bool CameraOrbitInput::IsScreenPositionOverUI(const Engine::Vector2& screenPosition) const {
    if (!_ignoreOverUI) return false;
    return !Engine::PointerEvents::RaycastAll(screenPosition).empty();
}

bool CameraOrbitInput::IsValidCameraTouch(const Engine::Vector2& p) const {
    if (IsScreenPositionOverUI(p)) return false;
    // With a ratio of 0.5 and a screen 2000 wide, a touch at x 999 is refused and one at x 1000 is
    // accepted.
    if (_ignoreLeftScreenRatio > 0 &&
        p.x < _ignoreLeftScreenRatio * static_cast<float>(Engine::Device::Profile().screenWidth))
        return false;
    return true;
}

void CameraOrbitInput::FingerDown(const Engine::Finger& finger) {
    if (_activeFingerId != -1) return;
    // Tested only where the finger lands: a drag that starts in the valid area may cross into the
    // left strip and still turn the camera.
    if (!IsValidCameraTouch(finger.screenPosition)) return;
    _activeFingerId = finger.index;
    _orbitFingerPrevScreenPos = finger.screenPosition;
}

void CameraOrbitInput::FingerUp(const Engine::Finger& finger) {
    if (finger.index != _activeFingerId) return;
    _activeFingerId = -1;
    _orbitFingerPrevScreenPos = {};
}

Engine::Vector2 CameraOrbitInput::GetInputDelta() {
    if (_activeFingerId == -1) return {};
    for (const Engine::Finger& f : Engine::EnhancedTouch::activeFingers()) {
        if (f.index != _activeFingerId) continue;
        const Engine::Vector2 p = f.screenPosition;
        if (_ignoreOverUI && IsScreenPositionOverUI(p)) {
            // The position is updated even over a control, so the drag continues without a jump
            // when the finger leaves it.
            _orbitFingerPrevScreenPos = p;
            return {};
        }
        const Engine::Vector2 d(p.x - _orbitFingerPrevScreenPos.x, p.y - _orbitFingerPrevScreenPos.y);
        _orbitFingerPrevScreenPos = p;
        return d;
    }
    // The tracked finger is no longer active, so it is released as if its up event had come;
    // otherwise FingerDown would refuse new touches.
    _activeFingerId = -1;
    _orbitFingerPrevScreenPos = {};
    return {};
}

void CameraOrbitInput::Tick() {
    if (!_rotationEnabled) {
        DropFinger();
        return;
    }
    const Engine::Vector2 d = GetInputDelta();
    const float dt = Engine::Time::unscaledDelta();
    // Smoothing that does not depend on the frame rate: with _smoothing 12 and a frame of 1/60 s,
    // t = 1 - e^-0.2, about 0.18, so the delta moves 18% of the way to the input. Unscaled time
    // keeps this working while game time is slowed or stopped.
    const float t = _smoothing <= 0 ? 1.0f : Engine::Mathf::Clamp01(1.0f - std::exp(-_smoothing * dt));
    _smoothedDelta = Engine::Vector2(_smoothedDelta.x + (d.x - _smoothedDelta.x) * t,
                                     _smoothedDelta.y + (d.y - _smoothedDelta.y) * t);
    const Engine::Vector2 s = _smoothedDelta;
    auto* o = _orbital.get();
    // The limit is a squared length, so smoothed movement shorter than 0.01 is ignored.
    if (!o || s.x * s.x + s.y * s.y < 0.0001f) return;
    o->horizontalAxis.value += s.x * _horizontalSpeed;
    // Positive y movement lowers the vertical value unless _invertY is set: s.y of 20 at speed
    // 0.005 gives -0.1.
    const float dv = _invertY ? s.y * _verticalSpeed : -s.y * _verticalSpeed;
    o->verticalAxis.value = Engine::Mathf::Clamp(o->verticalAxis.value + dv, o->verticalAxis.range.x, o->verticalAxis.range.y);
}

void CameraOrbitInput::DeclareFields(Engine::Serial::TableBuilder<CameraOrbitInput>& t) {
    t.Field("_rotationEnabled", &CameraOrbitInput::_rotationEnabled)
        .Field("_horizontalSpeed", &CameraOrbitInput::_horizontalSpeed)
        .Field("_verticalSpeed", &CameraOrbitInput::_verticalSpeed)
        .Field("_invertY", &CameraOrbitInput::_invertY)
        .Field("_ignoreOverUI", &CameraOrbitInput::_ignoreOverUI)
        .Field("_ignoreLeftScreenRatio", &CameraOrbitInput::_ignoreLeftScreenRatio)
        .Field("_smoothing", &CameraOrbitInput::_smoothing)
        .Field("_useMouseInEditor", &CameraOrbitInput::_useMouseInEditor);
}

}  // namespace Camera
}  // namespace Palewick::GamePlay
