/*
 * Finds the player for a tree in two ways and keeps the result as the detected player. Each tick
 * the detection polls its enabled channels in a fixed order, overlap sphere, sphere cast, box
 * cast, ray, then scene volumes, and replaces the previous result even when nothing was found.
 * Scene volumes work by events instead: a volume follows one player through trigger enter, exit,
 * death and its own deactivation, and tells its owners, which keep counts and pass the news to the
 * tree. A volume must pair each registration with one unregistration, because the owners' counts
 * rest on it.
 */
#include "gameplay/enemy/EnemyDetection.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/scene/SceneCodecs.h"
#include "gameplay/core/ProjectTags.h"
#include "gameplay/enemy/EnemyBase.h"
#include "gameplay/player/PlayerController.h"

namespace Palewick::GamePlay::Enemy {

using Engine::Quaternion;
using Engine::RaycastHit;
using Engine::Vector3;
using Ignore = Engine::QueryTriggerInteraction;

// There is no radius here, because the sphere takes it from the data's detectionRange.
void OverlapSphereChannelConfig::DeclareFields(Engine::Serial::TableBuilder<OverlapSphereChannelConfig>& t) {
    t.Field("enabled", &OverlapSphereChannelConfig::enabled);
}
void DetectionCastChannelBase::DeclareFields(Engine::Serial::TableBuilder<DetectionCastChannelBase>& t) {
    t.Field("enabled", &DetectionCastChannelBase::enabled)
        .Field("anchorMode", &DetectionCastChannelBase::anchorMode)
        .Field("fixedTransform", &DetectionCastChannelBase::fixedTransform)
        .Field("positionOffset", &DetectionCastChannelBase::positionOffset)
        .Field("rotationOffsetEuler", &DetectionCastChannelBase::rotationOffsetEuler);
}
// The base's fields are pulled in first, so the anchor settings are declared once for all three
// cast channels.
void SphereCastChannelConfig::DeclareFields(Engine::Serial::TableBuilder<SphereCastChannelConfig>& t) {
    t.Base<DetectionCastChannelBase>().Field("radius", &SphereCastChannelConfig::radius).Field("distance", &SphereCastChannelConfig::distance);
}
void BoxCastChannelConfig::DeclareFields(Engine::Serial::TableBuilder<BoxCastChannelConfig>& t) {
    t.Base<DetectionCastChannelBase>().Field("halfExtents", &BoxCastChannelConfig::halfExtents).Field("distance", &BoxCastChannelConfig::distance);
}
void RaycastChannelConfig::DeclareFields(Engine::Serial::TableBuilder<RaycastChannelConfig>& t) {
    t.Base<DetectionCastChannelBase>()
        .Field("maxDistance", &RaycastChannelConfig::maxDistance)
        .Field("stopAtObstacles", &RaycastChannelConfig::stopAtObstacles);
}
void SceneVolumeChannelConfig::DeclareFields(Engine::Serial::TableBuilder<SceneVolumeChannelConfig>& t) {
    t.Field("enabled", &SceneVolumeChannelConfig::enabled).Field("volumesOnly", &SceneVolumeChannelConfig::volumesOnly);
}

// ---- EnemyDetection ----

void EnemyDetection::OnCreate() {
    // The tree is looked up rather than set in the editor, which is why _enemy is absent from the
    // field table. Without an eye point of its own the detection uses its own transform.
    _enemy = GetRef<EnemyBase>();
    if (!_eyePoint.get()) _eyePoint = Engine::Ref<Engine::Transform>(&transform());
}

// Overwrites whatever a volume event stored since the last tick, so a player registered by a
// volume stays detected only if a channel confirms it.
void EnemyDetection::Tick() { _detectedPlayer = Engine::Ref<PlayerController>(DetectPlayerInRange()); }

Engine::Transform* EnemyDetection::EyePoint() const { return _eyePoint.get(); }

PlayerController* EnemyDetection::DetectedPlayer() const { return _detectedPlayer.get(); }

float EnemyDetection::DistanceToPlayer() const {
    PlayerController* p = DetectedPlayer();
    // Infinity for no player makes a check such as distance <= range fail without a separate null
    // test.
    return p ? Vector3::Distance(transform().position(), p->transform().position()) : Engine::Physics::kInfinity;
}

// A dead player counts as no player, so the channels that go through here never report one.
PlayerController* EnemyDetection::GetPlayerController(Engine::Collider* collider) {
    if (!collider) return nullptr;
    auto* p = collider->GetComponent<PlayerController>();
    return p && !p->IsDead() ? p : nullptr;
}

// The first collider tagged as the player ends the search, alive or not. For a dead player stop is
// true and the result null, and the caller then returns null without trying later channels. Only
// when no tagged collider was hit does stop stay false and the search go on.
PlayerController* EnemyDetection::FromHits(int count, const std::array<RaycastHit, kCastBuffer>& hits, bool& stop) const {
    for (int i = 0; i < count; ++i) {
        Engine::Collider* c = hits[static_cast<std::size_t>(i)].collider;
        if (c && c->CompareTag(Core::ProjectTags::Player)) {
            stop = true;
            return GetPlayerController(c);
        }
    }
    stop = false;
    return nullptr;
}

PlayerController* EnemyDetection::DetectPlayerInRange() {
    // A tree added after its detection (at run time) is found on first use.
    if (!_enemy.get()) _enemy = GetRef<EnemyBase>();
    // The detection range and angle live in the tree's data, so without data even the volumes
    // report nobody here.
    EnemyBase* enemy = _enemy.get();
    if (!enemy || !enemy->Data()) return nullptr;
    // volumesOnly counts only while the volume channel is enabled; otherwise the polled channels
    // still run.
    const bool volumesOnly = _sceneVolumes.enabled && _sceneVolumes.volumesOnly;
    if (!volumesOnly) {
        if (_overlapSphere.enabled) {
            // Trigger colliders are left out of the physics queries, so only solid colliders on
            // the player layer can be found.
            const int n = Engine::Physics::OverlapSphereNonAlloc(transform().position(), enemy->Data()->detectionRange,
                                                                 _overlapResults, _playerLayer.value, Ignore::Ignore);
            for (int i = 0; i < n; ++i) {
                PlayerController* p = GetPlayerController(_overlapResults[static_cast<std::size_t>(i)]);
                if (!p) continue;
                const Vector3 at = p->transform().position();
                // Only this channel tests the view cone and the line of sight. A candidate that
                // fails is skipped and the next one tried.
                if (IsInFieldOfView(at) && HasLineOfSight(at)) return p;
            }
        }
        RaycastHit hit;
        bool stop = false;
        if (_sphereCast.enabled) {
            Vector3 origin, dir;
            Quaternion rot;
            ResolveAnchor(_sphereCast, origin, dir, rot);
            const int n = Engine::Physics::SphereCastNonAlloc(origin, _sphereCast.radius, dir, _sphereCastHits,
                                                              _sphereCast.distance, _playerLayer.value, Ignore::Ignore);
            PlayerController* p = FromHits(n, _sphereCastHits, stop);
            if (stop) return p;
        }
        if (_boxCast.enabled) {
            Vector3 origin, dir;
            Quaternion rot;
            ResolveAnchor(_boxCast, origin, dir, rot);
            const int n = Engine::Physics::BoxCastNonAlloc(origin, _boxCast.halfExtents, dir, _boxCastHits, rot,
                                                           _boxCast.distance, _playerLayer.value, Ignore::Ignore);
            PlayerController* p = FromHits(n, _boxCastHits, stop);
            if (stop) return p;
        }
        // With stopAtObstacles an obstacle in front of the player is the hit that comes back. It
        // lacks the player tag, so the search moves on to the volumes.
        if (_rayCast.enabled && TryRaycastChannel(hit, _rayCast.maxDistance)) {
            if (hit.collider && hit.collider->CompareTag(Core::ProjectTags::Player)) return GetPlayerController(hit.collider);
        }
    }
    if (!_sceneVolumes.enabled) return nullptr;
    PlayerController* vp = _volumePlayer.get();
    // The count alone is not enough: the player must still exist and be alive. Neither distance
    // nor view angle matters inside a volume.
    return _volumeOverlapCount > 0 && vp && !vp->IsDead() ? vp : nullptr;
}

// Reports the first entry of the hit buffer without checking its tag or whether the player is
// alive; the polling above applies those checks itself.
bool EnemyDetection::TrySphereCastChannel(RaycastHit& hit) {
    Vector3 origin, dir;
    Quaternion rot;
    ResolveAnchor(_sphereCast, origin, dir, rot);
    const int n = Engine::Physics::SphereCastNonAlloc(origin, _sphereCast.radius, dir, _sphereCastHits, _sphereCast.distance,
                                                      _playerLayer.value, Ignore::Ignore);
    if (n <= 0) return false;
    hit = _sphereCastHits[0];
    return true;
}

bool EnemyDetection::TryBoxCastChannel(RaycastHit& hit) {
    Vector3 origin, dir;
    Quaternion rot;
    ResolveAnchor(_boxCast, origin, dir, rot);
    const int n = Engine::Physics::BoxCastNonAlloc(origin, _boxCast.halfExtents, dir, _boxCastHits, rot, _boxCast.distance,
                                                   _playerLayer.value, Ignore::Ignore);
    if (n <= 0) return false;
    hit = _boxCastHits[0];
    return true;
}

// The length comes from the caller, not from the channel, so a caller can probe with another
// reach. The obstacle layers join the mask only when obstacles should stop the ray.
bool EnemyDetection::TryRaycastChannel(RaycastHit& hit, float maxDistance) {
    Vector3 origin, dir;
    Quaternion rot;
    ResolveAnchor(_rayCast, origin, dir, rot);
    const int mask = _playerLayer.value | (_rayCast.stopAtObstacles ? _obstacleLayer.value : 0);
    return Engine::Physics::Raycast(origin, dir, hit, maxDistance, mask, Ignore::Ignore);
}

void EnemyDetection::ResolveAnchor(const DetectionCastChannelBase& channel, Vector3& origin, Vector3& forward,
                                   Quaternion& rotation) const {
    Vector3 basePoint;
    Quaternion baseRotation;
    // A fixed anchor without a transform falls back to the detection's own. In the other mode the
    // eye gives only the position and the tree's transform the rotation, so tilting the eye does
    // not tilt the cast.
    if (channel.anchorMode == DetectionAnchorMode::FixedInScene) {
        const Engine::Transform* t = channel.fixedTransform.get();
        if (!t) t = &transform();
        basePoint = t->position();
        baseRotation = t->rotation();
    } else {
        const Engine::Transform* eye = _eyePoint.get();
        basePoint = eye ? eye->position() : transform().position();
        baseRotation = transform().rotation();
    }
    // The offset turns with the base but not with the Euler offset, and is not scaled. With an
    // unrotated base at (10, 0, 0) and an offset of (0, 1, 2) the origin is (10, 1, 2), whatever
    // the Euler offset; that changes only the direction and the box's orientation.
    origin = basePoint + baseRotation * channel.positionOffset;
    rotation = baseRotation * Quaternion::Euler(channel.rotationOffsetEuler);
    forward = rotation * Vector3::forward;
}

// The angle is taken in three dimensions, so a height difference counts too. With a cone of 120
// and forward along z, a player at (5, 0, 5) from the tree is 45 degrees off and seen; one at (5,
// 0, 0) is 90 degrees off and is not.
bool EnemyDetection::IsInFieldOfView(const Vector3& targetPosition) const {
    EnemyBase* enemy = _enemy.get();
    if (!enemy || !enemy->Data()) return false;
    const float angle = enemy->Data()->detectionAngle;
    if (angle >= 360) return true;
    const Vector3 to = targetPosition - transform().position();
    const float len = to.magnitude();
    // A player on the tree's own position has no direction; the zero vector leaves the angle at 0,
    // which counts as straight ahead.
    const Vector3 u = len <= 1e-5f ? Vector3::zero : to / len;
    const Vector3 f = transform().forward();
    const float lens = f.magnitude() * u.magnitude();
    float deg = 0;
    // Rounding can push the cosine just past 1, where acos gives NaN and the comparison below
    // would fail; the clamp prevents that.
    if (lens >= 1e-15f) deg = std::acos(std::clamp(Vector3::Dot(f, u) / lens, -1.0f, 1.0f)) * 57.29578f;
    return deg <= angle * 0.5f;
}

bool EnemyDetection::HasLineOfSight(const Vector3& targetPosition) const {
    const Engine::Transform* eye = _eyePoint.get();
    const Vector3 origin = eye ? eye->position() : transform().position();
    const Vector3 to = targetPosition - origin;
    const float dist = to.magnitude();
    if (dist <= 1e-6f) return true;
    // The ray ends at the target, so an obstacle behind the player does not block the view.
    return !Engine::Physics::Raycast(origin, to / dist, dist, _obstacleLayer.value, Ignore::Ignore);
}

int EnemyDetection::GetVolumeOverlapCount(int volumeId) const {
    auto it = _volumeRefCountPerId.find(volumeId);
    return it == _volumeRefCountPerId.end() ? 0 : it->second;
}

// The counts and references are set before the tree is told, so its handlers see the new state.
// The observers' event comes before the tree's own reaction.
void EnemyDetection::RegisterVolumeOverlap(PlayerController* player, int volumeId) {
    if (!player) return;
    ++_volumeOverlapCount;
    ++_volumeRefCountPerId[volumeId];
    _lastEnteredVolumeId = volumeId;
    _volumePlayer = Engine::Ref<PlayerController>(player);
    // Makes the player available to the handlers at once instead of at the next tick.
    _detectedPlayer = Engine::Ref<PlayerController>(player);
    if (EnemyBase* e = _enemy.get()) {
        e->OnPlayerEnteredVolume.Raise(volumeId);
        e->OnTriggerEnterPlayer(volumeId);
    }
}

void EnemyDetection::UnregisterVolumeOverlap(PlayerController* player, int volumeId) {
    if (!player) return;
    // Example: inside volumes 3 and 5 the total is 2. Leaving 3 erases its entry and brings the
    // total to 1, so the volume player is kept; leaving 5 brings it to 0 and clears it.
    _volumeOverlapCount = std::max(_volumeOverlapCount - 1, 0);
    if (auto it = _volumeRefCountPerId.find(volumeId); it != _volumeRefCountPerId.end()) {
        if (it->second <= 1) _volumeRefCountPerId.erase(it);
        else --it->second;
    }
    _lastExitedVolumeId = volumeId;
    if (_volumeOverlapCount == 0) _volumePlayer = {};
    // Cleared even while another volume still holds the player; the next tick's poll finds them
    // again if a channel allows it.
    _detectedPlayer = {};
    if (EnemyBase* e = _enemy.get()) e->OnTriggerExitPlayer(volumeId);
}

// Only settings are declared; the counts and the found players are run-time state.
void EnemyDetection::DeclareFields(Engine::Serial::TableBuilder<EnemyDetection>& t) {
    t.Field("_playerLayer", &EnemyDetection::_playerLayer)
        .Field("_obstacleLayer", &EnemyDetection::_obstacleLayer)
        .Field("_eyePoint", &EnemyDetection::_eyePoint)
        .Field("_overlapSphere", &EnemyDetection::_overlapSphere)
        .Field("_sphereCast", &EnemyDetection::_sphereCast)
        .Field("_boxCast", &EnemyDetection::_boxCast)
        .Field("_rayCast", &EnemyDetection::_rayCast)
        .Field("_sceneVolumes", &EnemyDetection::_sceneVolumes);
}

// ---- EnemyDetectionVolume ----

PlayerController* EnemyDetectionVolume::PlayerInside() const { return _playerInside.get(); }

void EnemyDetectionVolume::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag(Core::ProjectTags::Player)) return;
    auto* player = other.GetComponent<PlayerController>();
    // A repeated enter by the same player is ignored, so the owners do not count them twice.
    if (!player || player == _playerInside.get()) return;
    // The volume has one player slot and one death token, so the previous player is signed off
    // before both are reused.
    if (PlayerController* old = _playerInside.get()) ForceUnregister(old);
    _playerInside = Engine::Ref<PlayerController>(player);
    Engine::Ref<PlayerController> ref(player);
    // Death signs the player off as leaving would. The callback holds a reference that it checks
    // first, not a bare pointer.
    _diedToken = player->OnDied.Add(*this, [this, ref] {
        if (PlayerController* p = ref.get()) ForceUnregister(p);
    });
    const int id = _id;
    NotifyAllOwners([player, id](EnemyDetection& d) { d.RegisterVolumeOverlap(player, id); });
}

void EnemyDetectionVolume::OnTriggerExit(Engine::Collider& other) {
    auto* player = other.GetComponent<PlayerController>();
    if (player && player == _playerInside.get()) ForceUnregister(player);
}

// Signs the player off here so that the owners do not go on counting a player in a volume that is
// switched off.
void EnemyDetectionVolume::OnDeactivated() {
    if (PlayerController* p = _playerInside.get()) ForceUnregister(p);
}

void EnemyDetectionVolume::ForceUnregister(PlayerController* player) {
    if (!player) return;
    // The subscription goes first, so a later death cannot unregister the same stay again. A token
    // of 0 means there is none.
    if (_diedToken) {
        player->OnDied.Remove(_diedToken);
        _diedToken = 0;
    }
    // The slot is emptied before the owners hear of it, so a tree that reacts by asking the volume
    // finds nobody inside.
    if (_playerInside.get() == player) _playerInside = {};
    const int id = _id;
    NotifyAllOwners([player, id](EnemyDetection& d) { d.UnregisterVolumeOverlap(player, id); });
}

void EnemyDetectionVolume::DeclareFields(Engine::Serial::TableBuilder<EnemyDetectionVolume>& t) {
    t.Field("_id", &EnemyDetectionVolume::_id).Field("_owners", &EnemyDetectionVolume::_owners);
}

}  // namespace Palewick::GamePlay::Enemy
