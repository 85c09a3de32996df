#pragma once
// Presentation records (state only, nothing is drawn): particle systems, the orbital follow rig of
// a camera and a camera impulse source.
//
// ParticleSystem: Play / Stop / Pause / Clear, each optionally over the systems of the children
// (depth first). Stopping with StopEmitting leaves live particles to finish (hasParticles stays
// true until Clear); StopEmittingAndClear also clears them.
//
// OrbitalFollow: each LateTick places its object on a sphere around the target's position plus
// `targetOffset`: `horizontalAxis.value` is the heading in degrees (0 looks along +Z), the
// vertical value, inside `verticalAxis.range`, maps linearly onto the elevation angles
// [`elevationAtMin`, `elevationAtMax`]; the object then looks at the target point. `damping`
// (seconds, 0 = none) eases the position toward its goal by 1 - e^(-dt / damping) of the way
// each frame (scaled delta). Impulses from ImpulseSource are recorded, not applied to the pose.
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/serial/FieldTable.h"

namespace Engine {

class ParticleSystem : public Component {
public:
    static constexpr const char* kTypeName = "ParticleSystem";
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    bool playOnAwake = false;
    bool emissionEnabled = true;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && emissionEnabled; }
    bool hasParticles() const { return hasParticles_; }
    int playCount() const { return playCount_; }

    void OnActivated() override;
    static void DeclareFields(Serial::TableBuilder<ParticleSystem>& t);

private:
    template <class F> void Each(bool withChildren, F&& fn);
    bool playing_ = false;
    bool paused_ = false;
    bool hasParticles_ = false;
    bool awoken_ = false;
    int playCount_ = 0;
};

struct OrbitAxis {
    static constexpr const char* kTypeName = "OrbitAxis";
    float value = 0;
    Vector2 range{-180, 180};
    bool wrap = false;
    static void DeclareFields(Serial::TableBuilder<OrbitAxis>& t);
};

class OrbitalFollow : public Component {
public:
    static constexpr const char* kTypeName = "OrbitalFollow";

    Ref<GameObject> target;
    Vector3 targetOffset{0, 1, 0};
    OrbitAxis horizontalAxis{0, {-180, 180}, true};
    OrbitAxis verticalAxis{0.5f, {0, 1}, false};
    float radius = 6;
    float elevationAtMin = -10;
    float elevationAtMax = 60;
    float damping = 0;

    // Where the rig puts its object for the axes as they are (no damping).
    Vector3 GoalPosition() const;
    // Places the object at the goal at once (no damping), looking at the target.
    void Snap();
    void LateTick() override;
    static void DeclareFields(Serial::TableBuilder<OrbitalFollow>& t);

private:
    Vector3 LookPoint() const;
    bool placed_ = false;
};

class ImpulseSource : public Component {
public:
    static constexpr const char* kTypeName = "ImpulseSource";
    struct Impulse {
        Vector3 position;
        Vector3 velocity;
        double time = 0;
    };

    Vector3 defaultVelocity{0, -1, 0};
    float impactRadius = 100;

    // At the source's own position with the default velocity.
    void GenerateImpulse();
    void GenerateImpulseWithForce(float force);
    void GenerateImpulseWithVelocity(const Vector3& velocity);
    void GenerateImpulseAtPositionWithVelocity(const Vector3& position, const Vector3& velocity);
    const std::vector<Impulse>& impulses() const { return impulses_; }

    static void DeclareFields(Serial::TableBuilder<ImpulseSource>& t);

private:
    std::vector<Impulse> impulses_;
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::ParticleSystem::StopBehavior, "StopBehavior",
                  {Engine::ParticleSystem::StopBehavior::StopEmitting, "StopEmitting"},
                  {Engine::ParticleSystem::StopBehavior::StopEmittingAndClear, "StopEmittingAndClear"})
