/*
 * Declares two independent components that react to level events and take their settings from
 * serialized fields. The orbit input works on a tracked finger, its last position and a smoothed
 * delta: the finger callbacks set the first two, Tick consumes them, and DropFinger clears all
 * three.
 */
#pragma once
// The level camera: CameraController shakes it on each death; CameraOrbitInput turns the orbital
// rig by a one-finger drag on the right half of the screen (outside on-screen controls), with
// smoothing, and puts it back to its starting orbit on each revive.
#include <vector>

#include "engine/object/Event.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/render/Presentation.h"
#include "engine/scene/Component.h"

namespace Palewick::GamePlay {

class CameraController : public Engine::Component {
public:
    static constexpr const char* kTypeName = "CameraController";
    Engine::Ref<Engine::ImpulseSource> _impulseSource;

    Engine::ImpulseSource* ImpulseSource() const { return _impulseSource.get(); }
    void GenerateImpulse();
    void GenerateImpulseWithForce(float force);
    void GenerateImpulseWithVelocity(const Engine::Vector3& velocity);
    void GenerateImpulseAtPositionWithVelocity(const Engine::Vector3& position, const Engine::Vector3& velocity);
    void DeadEventRegisterListener() { GenerateImpulse(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    static void DeclareFields(Engine::Serial::TableBuilder<CameraController>& t);
};

namespace Camera {

class CameraOrbitInput : public Engine::Component {
public:
    static constexpr const char* kTypeName = "CameraOrbitInput";

    // Axis change per unit of smoothed movement: 10 units turn the horizontal axis by 2. No delta
    // time is applied, because the movement is already a distance per frame.
    float _horizontalSpeed = 0.2f;
    float _verticalSpeed = 0.005f;
    bool _invertY = false;
    bool _ignoreOverUI = true;
    float _ignoreLeftScreenRatio = 0.5f;
    // Rate per second of real time: higher values follow the finger more closely, and 0 or less
    // turns smoothing off.
    float _smoothing = 12;
    bool _useMouseInEditor = true;

    bool RotationEnabled() const { return _rotationEnabled; }
    void SetRotationEnabled(bool enabled);
    void EnableRotation() {
        if (!_rotationEnabled) _rotationEnabled = true;
    }
    // Also lets go of the finger, so after rotation is enabled again a new touch is needed.
    void DisableRotation() { SetRotationEnabled(false); }
    void ResetOrbital();
    void OnPlayerRevive() { ResetOrbital(); }
    bool IsValidCameraTouch(const Engine::Vector2& screenPos) const;
    bool IsScreenPositionOverUI(const Engine::Vector2& screenPosition) const;
    int ActiveFingerId() const { return _activeFingerId; }
    const Engine::Vector2& SmoothedDelta() const { return _smoothedDelta; }

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Tick() override;
    static void DeclareFields(Engine::Serial::TableBuilder<CameraOrbitInput>& t);

private:
    void FingerDown(const Engine::Finger& finger);
    void FingerUp(const Engine::Finger& finger);
    Engine::Vector2 GetInputDelta();
    void DropFinger();

    bool _rotationEnabled = true;
    // Set once in OnCreate and may be null, so each use tests it.
    Engine::Ref<Engine::OrbitalFollow> _orbital;
    Engine::Vector2 _smoothedDelta;
    // Index of the finger that steers, or -1 for none; _orbitFingerPrevScreenPos has meaning only
    // while a finger is tracked.
    int _activeFingerId = -1;
    Engine::Vector2 _orbitFingerPrevScreenPos;
    float _initialHorizontal = 0, _initialVertical = 0, _initialRadius = 0;
    Engine::EventToken _downToken = 0, _upToken = 0;
};

}  // namespace Camera
}  // namespace Palewick::GamePlay
