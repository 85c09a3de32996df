/*
 * Runs the culling service's bookkeeping and frame step. Registration updates the per-kind
 * reference counts and renderer caches at once, but the flat lists that the passes walk are
 * rebuilt only by Sync, which Tick runs first when isDirty is set. Tick then takes one of two
 * routes: LegacyPass polls a slice of each list against stored frustum planes, while the culling
 * group is built once and afterwards reports changes through OnCullingStateChanged. Both routes
 * record what they switched off in the same culled sets, so the set, not the part's own state,
 * decides what may be switched back on.
 */
#include "gameplay/culling/CullingSystemSingleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"

namespace Quillmarsh::CullingSystemGamePlay {

using Engine::Ref;

namespace {
// The tolerance is relative: for a field of view of 60 it is about 0.00006. The tiny absolute
// floor is needed because the comparison is strict; without it, two zeros would test 0 < 0 and
// count as different.
bool Approximately(float a, float b) {
    return std::fabs(a - b) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                       8.0f * std::numeric_limits<float>::denorm_min());
}
}  // namespace

// ---- registration ----

void CullingSystemSingleton::RegisterComponent(CullingSystemComponent* component) {
    // A second registration must be ignored: it would raise every part's count again, and the
    // single unregistration that follows would then leave the parts managed.
    if (!component || !component->alive() || componentSet_.count(component)) return;
    componentSet_.insert(component);
    registeredComponents_.emplace_back(component);
    AddReferences(*component);
    isDirty = true;
}

void CullingSystemSingleton::UnregisterComponent(CullingSystemComponent* component) {
    // Unlike registration, this does not ask alive(), so a component already on its way out can
    // still give up its references. The pointer must still be valid, since its lists are read
    // below.
    if (!component || !componentSet_.count(component)) return;
    componentSet_.erase(component);
    std::erase_if(registeredComponents_, [component](const Ref<CullingSystemComponent>& r) {
        return !r.alive() || r.get() == component;
    });
    RemoveReferences(*component);
    isDirty = true;
}

void CullingSystemSingleton::NotifyComponentChanged(CullingSystemComponent* component) {
    if (!component || !componentSet_.count(component)) return;
    RemoveReferences(*component);
    AddReferences(*component);
    isDirty = true;
}

bool CullingSystemSingleton::IsRegistered(const CullingSystemComponent* component) const {
    return componentSet_.count(component) > 0;
}

template <class T>
void CullingSystemSingleton::AddPart(PartKind<T>& kind, T* part, RendererCache* cache, const RendererCache* own) {
    if (!part) return;
    auto& entry = kind.refs[part->InstanceId()];
    entry.part = Ref<T>(part);
    // Only the step from 0 to 1 looks up a renderer. A part listed by a second component keeps the
    // renderer found for the first, even if the second component has another one in its own cache.
    if (++entry.count != 1 || !cache) return;
    // First reference of a particle system or animator: remember its renderer.
    Engine::Renderer* r = nullptr;
    // The component's own cache takes precedence; the lookup on the part's object is the fallback
    // when there is no entry or its ref yields null. If both fail, nothing is cached and the part
    // is still managed.
    if (own) {
        auto it = own->find(part->InstanceId());
        if (it != own->end()) r = it->second.get();
    }
    if (!r) r = part->gameObject().template GetComponent<Engine::Renderer>();
    if (r) (*cache)[part->InstanceId()] = Ref<Engine::Renderer>(r);
}

template <class T> void CullingSystemSingleton::RemovePart(PartKind<T>& kind, T* part, RendererCache* cache) {
    if (!part) return;
    const std::uint64_t id = part->InstanceId();
    auto it = kind.refs.find(id);
    if (it == kind.refs.end()) return;
    // With a part listed by two components the count is 2: the first removal takes the branch
    // below and leaves 1, with the culled mark and cached renderer untouched, and the second
    // erases all three records.
    if (it->second.count <= 1) {
        // The part keeps the state it has: a culled part stays off.
        kind.refs.erase(it);
        if (cache) cache->erase(id);
        kind.culled.Erase(id);
    } else {
        --it->second.count;
    }
}

void CullingSystemSingleton::AddReferences(CullingSystemComponent& c) {
    for (const auto& p : c.listEfx) AddPart(particles_, p.get(), &particleRendererCache_, &c.particleRenderers);
    for (const auto& a : c.listAnimators) AddPart(animators_, a.get(), &animatorRendererCache_, &c.animatorRenderers);
    for (const auto& k : c.listColliders) AddPart(colliders_, k.get(), nullptr, nullptr);
    for (const auto& r : c.listRenderers) AddPart(renderers_, r.get(), nullptr, nullptr);
}

// Refs that yield null are skipped by RemovePart, because without the object there is no id to
// look up. Entries of dead parts are swept by SyncKind instead.
void CullingSystemSingleton::RemoveReferences(CullingSystemComponent& c) {
    for (const auto& p : c.listEfx) RemovePart(particles_, p.get(), &particleRendererCache_);
    for (const auto& a : c.listAnimators) RemovePart(animators_, a.get(), &animatorRendererCache_);
    for (const auto& k : c.listColliders) RemovePart(colliders_, k.get(), nullptr);
    for (const auto& r : c.listRenderers) RemovePart(renderers_, r.get(), nullptr);
}

// Answers from the counts, which change at registration, so it can already report a part that the
// aggregated lists receive only at the next Sync. An unmanaged part gives 0.
int CullingSystemSingleton::ReferenceCount(const Engine::Object& part) const {
    const std::uint64_t id = part.InstanceId();
    if (auto it = particles_.refs.find(id); it != particles_.refs.end()) return it->second.count;
    if (auto it = animators_.refs.find(id); it != animators_.refs.end()) return it->second.count;
    if (auto it = colliders_.refs.find(id); it != colliders_.refs.end()) return it->second.count;
    if (auto it = renderers_.refs.find(id); it != renderers_.refs.end()) return it->second.count;
    return 0;
}

bool CullingSystemSingleton::IsCulled(const Engine::Object& part) const {
    const std::uint64_t id = part.InstanceId();
    return particles_.culled.Contains(id) || animators_.culled.Contains(id) || colliders_.culled.Contains(id) ||
           renderers_.culled.Contains(id);
}

// The id of a part that has died stays in this total until the next Sync sweeps it.
int CullingSystemSingleton::culledCount() const {
    return static_cast<int>(particles_.culled.size() + animators_.culled.size() + colliders_.culled.size() +
                            renderers_.culled.size());
}

// ---- sync ----

template <class T> void CullingSystemSingleton::SyncKind(PartKind<T>& kind, RendererCache* cache) {
    // Rebuilds one kind's flat list from its reference map. Both vectors are cleared rather than
    // replaced, so their storage is reused from one sync to the next.
    kind.aggregated.clear();
    kind.removalBuffer.clear();
    for (const auto& [id, entry] : kind.refs)
        if (!entry.part.alive()) kind.removalBuffer.push_back(id);
    // Dead ids are collected first and erased here, since erasing from the map inside the range
    // loop would invalidate its iterator. The id comes from the map key, so the dead part itself
    // is never asked for it.
    for (std::uint64_t id : kind.removalBuffer) {
        kind.refs.erase(id);
        kind.culled.Erase(id);
        if (cache) cache->erase(id);
    }
    kind.aggregated.reserve(kind.refs.size());
    for (const auto& [id, entry] : kind.refs) kind.aggregated.push_back(entry.part);
    // Dispatch marks a part as culled without checking refs, so a group event for a part removed
    // since the last sync can leave a stray id. This drops it.
    kind.culled.RetainIf([&kind](std::uint64_t id) { return kind.refs.count(id) > 0; });
    // Room for every part is made now so that inserts during the passes do not allocate.
    kind.culled.Reserve(kind.refs.size());
    // The list may have shrunk below the old cursor. The cursor is a position, not a part: if a
    // part with a lower id joined, the same index now refers to a different element, and the round
    // simply goes on from there.
    kind.cursor = ClampCursor(kind.cursor, static_cast<int>(kind.aggregated.size()));
}

void CullingSystemSingleton::ClampCursors() {
    particles_.cursor = ClampCursor(particles_.cursor, static_cast<int>(particles_.aggregated.size()));
    animators_.cursor = ClampCursor(animators_.cursor, static_cast<int>(animators_.aggregated.size()));
    colliders_.cursor = ClampCursor(colliders_.cursor, static_cast<int>(colliders_.aggregated.size()));
    renderers_.cursor = ClampCursor(renderers_.cursor, static_cast<int>(renderers_.aggregated.size()));
}

void CullingSystemSingleton::Sync() {
    SyncKind(particles_, &particleRendererCache_);
    SyncKind(animators_, &animatorRendererCache_);
    SyncKind(colliders_, nullptr);
    SyncKind(renderers_, nullptr);
    ClampCursors();
    isDirty = false;
}

// ---- frame step ----

void CullingSystemSingleton::Tick() {
    // The camera is looked up again only once the held one is dead. A new camera clears the plane
    // flag, so planes computed for the previous one are never reused.
    if (!mainCamera_.alive()) {
        mainCamera_ = Ref<Engine::Camera>(Engine::Camera::main());
        if (mainCamera_.alive()) frustumPlanesInitialized_ = false;
    }
    if (!mainCamera_.alive()) return;
    if (isDirty) {
        Sync();
        // Kept apart from isDirty, which Sync has just cleared. It stays set through legacy frames
        // too, so turning useCullingGroup on later rebuilds the group from the current lists.
        syncedSinceBuild_ = true;
    }
    if (particles_.aggregated.empty() && animators_.aggregated.empty() && colliders_.aggregated.empty() &&
        renderers_.aggregated.empty())
        return;
    // The margin is a static of CullingSystem, so it is written before the pass on each frame and
    // a changed setting takes effect at once. Hysteresis turned off means a margin of 0.
    CullingSystem::HysteresisMargin = useHysteresis ? hysteresisMargin : 0.0f;
    if (!useCullingGroup)
        LegacyPass();
    else
        UpdateWithCullingGroup();
}

void CullingSystemSingleton::UpdateWithCullingGroup() {
    // There is no per-part work here: once the group is built, state changes arrive through the
    // callback. A rebuild is needed after a sync because sphere indices refer to the lists as they
    // were at build time.
    if (!cullingGroupInitialized_ || syncedSinceBuild_ || isDirty) BuildCullingGroup();
}

bool CullingSystemSingleton::CameraChanged() const {
    const Engine::Camera& cam = *mainCamera_.get();
    const Engine::Vector3 d = cam.transform().position() - cachedCameraPosition_;
    // The limit is a squared distance, about 0.00001 units of movement: a shift of 0.00002 gives
    // 4e-10 and counts, one of 0.000005 gives 2.5e-11 and does not.
    if (d.sqrMagnitude() >= 9.9999994e-11f) return true;
    // The dot product of unit quaternions is the cosine of half the angle between them, so this
    // limit is a turn of roughly 0.16 degrees.
    if (Engine::Quaternion::Dot(cam.transform().rotation(), cachedCameraRotation_) <= 0.999999f) return true;
    if (cam.orthographic != cachedOrthographic_) return true;
    // Only the size value of the active projection is compared; the other one has no effect on the
    // planes.
    if (cam.orthographic ? !Approximately(cam.orthographicSize, cachedOrthographicSize_)
                         : !Approximately(cam.fieldOfView, cachedFieldOfView_))
        return true;
    return !Approximately(cam.aspect(), cachedAspect_) || !Approximately(cam.nearClipPlane, cachedNearClip_) ||
           !Approximately(cam.farClipPlane, cachedFarClip_);
}

void CullingSystemSingleton::StoreCameraState() {
    const Engine::Camera& cam = *mainCamera_.get();
    cachedCameraPosition_ = cam.transform().position();
    cachedCameraRotation_ = cam.transform().rotation();
    cachedFieldOfView_ = cam.fieldOfView;
    cachedOrthographicSize_ = cam.orthographicSize;
    cachedAspect_ = cam.aspect();
    cachedNearClip_ = cam.nearClipPlane;
    cachedFarClip_ = cam.farClipPlane;
    cachedOrthographic_ = cam.orthographic;
}

void CullingSystemSingleton::LegacyPass() {
    // The camera state is stored only when the planes are computed, so CameraChanged measures the
    // drift since then, not since the last frame. A slow movement below the limits therefore adds
    // up until it triggers a new computation.
    if (!frustumPlanesInitialized_ || CameraChanged()) {
        Engine::GeometryUtility::CalculateFrustumPlanes(*mainCamera_.get(), frustumPlanes_);
        frustumPlanesInitialized_ = true;
        ++frustumComputations_;
        StoreCameraState();
    }
    // Each pass starts at its cursor and returns the next one. With 100 particle systems and a
    // budget of 32 the cursor goes 0, 32, 64, 96, 28, so a full round takes four frames.
    constexpr int n = Engine::GeometryUtility::kFrustumPlaneCount;
    if (!particles_.aggregated.empty())
        particles_.cursor = CullingSystem::UpdateParticleSystemsVisibility(frustumPlanes_, n, particles_.aggregated, &particleRendererCache_,
                                                                           particles_.culled, particles_.cursor, particleChecksPerFrame);
    if (!animators_.aggregated.empty())
        animators_.cursor = CullingSystem::UpdateAnimatorVisibility(frustumPlanes_, n, animators_.aggregated, &animatorRendererCache_,
                                                                    animators_.culled, animators_.cursor, animatorChecksPerFrame);
    if (!colliders_.aggregated.empty())
        colliders_.cursor = CullingSystem::UpdateColliderVisibility(frustumPlanes_, n, colliders_.aggregated, colliders_.culled,
                                                                    colliders_.cursor, colliderChecksPerFrame);
    if (!renderers_.aggregated.empty())
        renderers_.cursor = CullingSystem::UpdateRendererVisibility(frustumPlanes_, n, renderers_.aggregated, renderers_.culled,
                                                                    renderers_.cursor, rendererChecksPerFrame);
}

// ---- culling group ----

template <class T> void CullingSystemSingleton::AddSphere(Kind kind, T* part, const Engine::Bounds& b) {
    // The length of the extents is half the box's diagonal, so the sphere encloses the whole box:
    // extents (1, 2, 2) give radius 3. Extents of 0.1 on each axis give about 0.17, which the
    // default minimum raises to 0.5.
    const float radius = std::max(b.extents.magnitude(), minBoundingRadius);
    // The same index must address the sphere and the part, because an event carries only that
    // number. The sphere array is written by index, so it has to be sized before the first call.
    const std::size_t index = cullingGroupObjects_.size();
    boundingSpheres_[index] = Engine::BoundingSphere{b.center, radius};
    cullingGroupObjects_.push_back(GroupPart{kind, Ref<Engine::Component>(part)});
    indexToObjectMap_.push_back(static_cast<int>(index));
}

void CullingSystemSingleton::BuildCullingGroup() {
    DisposeCullingGroup();
    if (!mainCamera_.alive()) return;
    const std::size_t capacity = particles_.aggregated.size() + animators_.aggregated.size() + colliders_.aggregated.size() +
                                 renderers_.aggregated.size();
    if (capacity == 0) return;
    // The capacity is an upper bound: dead parts, and particle systems or animators without a
    // renderer, take no slot.
    boundingSpheres_.assign(capacity, Engine::BoundingSphere{});
    cullingGroupObjects_.reserve(capacity);
    indexToObjectMap_.reserve(capacity);
    // Particle systems and animators count only with a renderer on their own object.
    for (const auto& p : particles_.aggregated)
        if (Engine::ParticleSystem* part = p.get())
            if (auto* r = part->gameObject().GetComponent<Engine::Renderer>()) AddSphere(Kind::Particle, part, r->bounds());
    for (const auto& a : animators_.aggregated)
        if (Engine::Animator* part = a.get())
            if (auto* r = part->gameObject().GetComponent<Engine::Renderer>()) AddSphere(Kind::Animator, part, r->bounds());
    for (const auto& c : colliders_.aggregated)
        if (Engine::Collider* part = c.get()) AddSphere(Kind::Collider, part, part->bounds());
    for (const auto& r : renderers_.aggregated)
        if (Engine::Renderer* part = r.get()) AddSphere(Kind::Renderer, part, part->bounds());

    cullingGroup_ = std::make_unique<Engine::CullingGroup>();
    cullingGroup_->SetTargetCamera(mainCamera_.get());
    cullingGroup_->SetStateChangedCallback(*this, [this](const Engine::CullingGroupEvent& e) { OnCullingStateChanged(e); });
    if (enableDistanceCulling && !distanceBands.empty()) {
        cullingGroup_->SetDistanceReferencePoint(&mainCamera_.get()->transform());
        cullingGroup_->SetBoundingDistances(distanceBands);
    }
    cullingGroup_->SetBoundingSpheres(boundingSpheres_);
    // The group is told how many slots were filled, so the default spheres left at the end of the
    // array are not tested.
    cullingGroup_->SetBoundingSphereCount(static_cast<int>(cullingGroupObjects_.size()));
    // Set last, since OnCullingStateChanged ignores events while this is false.
    cullingGroupInitialized_ = true;
    syncedSinceBuild_ = false;
}

void CullingSystemSingleton::DisposeCullingGroup() {
    // May be called repeatedly; with no group it only clears empty lists. The culled sets are left
    // alone, so a group built later still knows which parts to restore.
    if (cullingGroup_) cullingGroup_->Dispose();
    cullingGroup_.reset();
    boundingSpheres_.clear();
    cullingGroupObjects_.clear();
    indexToObjectMap_.clear();
    cullingGroupInitialized_ = false;
}

template <class T> void CullingSystemSingleton::Dispatch(PartKind<T>& kind, T& part, bool cullIt) {
    const std::uint64_t id = part.InstanceId();
    const bool isCulled = kind.culled.Contains(id);
    if (cullIt) {
        // A part already marked is culled again if something else has revived it, for example an
        // animator whose speed was set back to 1 while culled.
        if (!isCulled || CullingSystem::StillActive(part)) {
            CullingSystem::Cull(part);
            kind.culled.Insert(id);
        }
    } else if (isCulled) {
        // Reached only for parts this service switched off, so a collider disabled by other code
        // is not enabled just because it came into view.
        CullingSystem::Restore(part);
        kind.culled.Erase(id);
    }
}

void CullingSystemSingleton::OnCullingStateChanged(const Engine::CullingGroupEvent& e) {
    if (!cullingGroupInitialized_ || e.index < 0 || e.index >= static_cast<int>(cullingGroupObjects_.size())) return;
    const GroupPart& entry = cullingGroupObjects_[static_cast<std::size_t>(e.index)];
    Engine::Component* part = entry.part.get();
    if (!part) return;
    bool visible = e.isVisible;
    // A part outside the view still counts as visible when its transform position, not its sphere,
    // is within the exclusion distance of the camera. This does not override the distance test
    // below.
    if (!visible && nearCameraExclusionDistance > 0)
        if (Engine::Camera* cam = mainCamera_.get())
            visible = (part->transform().position() - cam->transform().position()).magnitude() <= nearCameraExclusionDistance;
    // The limit is the last band's index: with the four default bands it is 3, so currentDistance
    // 3 culls even a visible part, while 2 leaves the decision to visibility.
    const bool outOfRange = enableDistanceCulling && !distanceBands.empty() &&
                            e.currentDistance >= static_cast<int>(distanceBands.size()) - 1;
    const bool cullIt = !visible || outOfRange;
    // The downcasts are unchecked and rely on the kind stored by AddSphere matching the part's
    // real type. A new kind needs both a matching AddSphere call and a case here.
    switch (entry.kind) {
        case Kind::Particle: Dispatch(particles_, static_cast<Engine::ParticleSystem&>(*part), cullIt); break;
        case Kind::Animator: Dispatch(animators_, static_cast<Engine::Animator&>(*part), cullIt); break;
        case Kind::Collider: Dispatch(colliders_, static_cast<Engine::Collider&>(*part), cullIt); break;
        case Kind::Renderer: Dispatch(renderers_, static_cast<Engine::Renderer&>(*part), cullIt); break;
    }
}

void CullingSystemSingleton::OnDeactivated() { DisposeCullingGroup(); }
void CullingSystemSingleton::OnDestroyed() { DisposeCullingGroup(); }

// Only settings are declared. Counts, culled sets and cursors are runtime state that grows out of
// registration and the frame step.
void CullingSystemSingleton::DeclareFields(Engine::Serial::TableBuilder<CullingSystemSingleton>& t) {
    t.Field("useCullingGroup", &CullingSystemSingleton::useCullingGroup)
        .Field("useHysteresis", &CullingSystemSingleton::useHysteresis)
        .Field("hysteresisMargin", &CullingSystemSingleton::hysteresisMargin)
        .Field("particleChecksPerFrame", &CullingSystemSingleton::particleChecksPerFrame)
        .Field("animatorChecksPerFrame", &CullingSystemSingleton::animatorChecksPerFrame)
        .Field("colliderChecksPerFrame", &CullingSystemSingleton::colliderChecksPerFrame)
        .Field("rendererChecksPerFrame", &CullingSystemSingleton::rendererChecksPerFrame)
        .Field("distanceBands", &CullingSystemSingleton::distanceBands)
        .Field("enableDistanceCulling", &CullingSystemSingleton::enableDistanceCulling)
        .Field("minBoundingRadius", &CullingSystemSingleton::minBoundingRadius)
        .Field("nearCameraExclusionDistance", &CullingSystemSingleton::nearCameraExclusionDistance);
}

}  // namespace Quillmarsh::CullingSystemGamePlay
