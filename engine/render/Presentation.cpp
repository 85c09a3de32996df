/*
 * Holds playback flags for particle systems, poses an object around a target and records impulses.
 * The particle calls go through Each, which applies one change to a single system or to those
 * found among the children. OrbitalFollow derives a goal from its two axes, and LateTick either
 * snaps to it or eases towards it. The impulse methods all end in
 * GenerateImpulseAtPositionWithVelocity, which stamps the current time.
 */
#include "engine/render/Presentation.h"

#include "engine/scene/SceneCodecs.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace Engine {

// ---- ParticleSystem ----

template <class F>
void ParticleSystem::Each(bool withChildren, F&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        // Counts starts and resumes: playing a stopped or paused system adds one, while calling
        // Play on one that is already running adds nothing.
        if (!p.playing_ || p.paused_) ++p.playCount_;
        p.playing_ = true;
        p.paused_ = false;
        p.hasParticles_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    Each(withChildren, [behavior](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) p.hasParticles_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        // Pausing leaves `playing_` set, so a paused system still reports isPlaying; a stopped one
        // cannot be paused.
        if (p.playing_) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) { p.hasParticles_ = false; });
}

void ParticleSystem::OnActivated() {
    // `awoken_` limits the automatic start to the first activation. Children are left out because
    // each system checks its own `playOnAwake` when it is activated.
    if (playOnAwake && !awoken_) Play(false);
    awoken_ = true;
}

void ParticleSystem::DeclareFields(Serial::TableBuilder<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake).Field("emissionEnabled", &ParticleSystem::emissionEnabled);
}

// ---- OrbitalFollow ----

void OrbitAxis::DeclareFields(Serial::TableBuilder<OrbitAxis>& t) {
    t.Field("value", &OrbitAxis::value).Field("range", &OrbitAxis::range).Field("wrap", &OrbitAxis::wrap);
}

Vector3 OrbitalFollow::LookPoint() const {
    GameObject* t = target.get();
    return (t ? t->transform().position() : Vector3::zero) + targetOffset;
}

Vector3 OrbitalFollow::GoalPosition() const {
    const float span = verticalAxis.range.y - verticalAxis.range.x;
    const float v = Mathf::Clamp(verticalAxis.value, verticalAxis.range.x, verticalAxis.range.y);
    // With the defaults, value 0.5 in range 0 to 1 gives share 0.5 and an elevation of 25 degrees,
    // halfway from -10 to 60. An empty or reversed range gives share 0 instead of a division by
    // zero.
    const float share = span > 0 ? (v - verticalAxis.range.x) / span : 0.0f;
    const float elevation = Mathf::Lerp(elevationAtMin, elevationAtMax, share);
    float heading = horizontalAxis.value;
    if (horizontalAxis.wrap) {
        const float hs = horizontalAxis.range.y - horizontalAxis.range.x;
        // Brings the heading into the range: for -180 to 180, a value of 190 becomes -180 +
        // Repeat(370, 360) = -170. Without `wrap` the heading is used as it stands, not clamped.
        if (hs > 0) heading = horizontalAxis.range.x + Mathf::Repeat(heading - horizontalAxis.range.x, hs);
    }
    const Quaternion q = Quaternion::Euler(elevation, heading, 0);
    return LookPoint() + q * Vector3(0, 0, -radius);
}

void OrbitalFollow::Snap() {
    const Vector3 goal = GoalPosition();
    const Vector3 look = LookPoint() - goal;
    // When the goal coincides with the look point, as with radius 0, there is no direction to look
    // along, so the old rotation is kept.
    transform().SetPositionAndRotation(goal, look.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(look) : transform().rotation());
    placed_ = true;
}

void OrbitalFollow::LateTick() {
    if (!target.get()) return;
    // The first tick with a live target snaps, so the object does not glide in from wherever it
    // was placed before.
    if (!placed_ || damping <= 0) {
        Snap();
        return;
    }
    const Vector3 goal = GoalPosition();
    const float dt = Time::delta();
    // With dt equal to `damping`, about 63% of the remaining way is covered. The exponential makes
    // two half steps cover as much as one whole step, so the easing towards a still goal does not
    // depend on frame rate. At dt 0 the position holds but the rotation still follows the target.
    const float share = dt > 0 ? 1.0f - std::exp(-dt / damping) : 0.0f;
    const Vector3 pos = Vector3::Lerp(transform().position(), goal, share);
    const Vector3 look = LookPoint() - pos;
    transform().SetPositionAndRotation(pos, look.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(look) : transform().rotation());
}

void OrbitalFollow::DeclareFields(Serial::TableBuilder<OrbitalFollow>& t) {
    t.Field("target", &OrbitalFollow::target)
        .Field("targetOffset", &OrbitalFollow::targetOffset)
        .Field("horizontalAxis", &OrbitalFollow::horizontalAxis)
        .Field("verticalAxis", &OrbitalFollow::verticalAxis)
        .Field("radius", &OrbitalFollow::radius)
        .Field("elevationAtMin", &OrbitalFollow::elevationAtMin)
        .Field("elevationAtMax", &OrbitalFollow::elevationAtMax)
        .Field("damping", &OrbitalFollow::damping);
}

// ---- ImpulseSource ----

void ImpulseSource::GenerateImpulse() { GenerateImpulseWithVelocity(defaultVelocity); }
// Scales the default velocity, so a force of 3 turns (0, -1, 0) into (0, -3, 0).
void ImpulseSource::GenerateImpulseWithForce(float force) { GenerateImpulseWithVelocity(defaultVelocity * force); }
void ImpulseSource::GenerateImpulseWithVelocity(const Vector3& velocity) {
    GenerateImpulseAtPositionWithVelocity(transform().position(), velocity);
}
void ImpulseSource::GenerateImpulseAtPositionWithVelocity(const Vector3& position, const Vector3& velocity) {
    impulses_.push_back({position, velocity, Time::timeAsDouble()});
}

void ImpulseSource::DeclareFields(Serial::TableBuilder<ImpulseSource>& t) {
    t.Field("defaultVelocity", &ImpulseSource::defaultVelocity).Field("impactRadius", &ImpulseSource::impactRadius);
}

}  // namespace Engine
