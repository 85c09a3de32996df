/*
 * Keeps a group's settings and last results in one shared State, and compares its spheres with
 * their previous visibility and band on each pass. Setters write into the State and mark it
 * changed; EvaluateState reads it, stores the new results and runs the callback. A process-wide
 * registry holds weak pointers to the states, and the frame hook added by Install locks and
 * evaluates them. A callback may call back into its own group, so the pass rechecks the State
 * before each sphere.
 */
#include "engine/render/CullingGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine {

struct CullingGroup::State {
    bool disposed = false;
    Ref<Camera> camera;
    std::vector<BoundingSphere> spheres;
    int count = 0;
    std::vector<float> distances;
    Ref<GameObject> reference;
    bool referenceIsTransform = false;
    Vector3 referencePoint;
    Ref<Component> owner;
    StateChanged callback;
    bool reportAll = true;
    std::uint64_t version = 0;  // bumped by every change that restarts the reporting
    std::vector<char> visible;
    std::vector<int> band;
    Plane planes[GeometryUtility::kFrustumPlaneCount];

    // Makes the next pass report every sphere, and moves the version so that a pass already
    // running stops before its next sphere. Moving the distance reference counts as such a change
    // too; setting the callback does not.
    void Changed() {
        reportAll = true;
        ++version;
    }
};

namespace {
struct Registry {
    bool installed = false;
    std::vector<std::weak_ptr<CullingGroup::State>> groups;
};
Registry& R() {
    // Allocated once and never deleted, so a group destroyed during static destruction can still
    // reach it. The reset function also clears `installed`, after which Install adds the hook
    // again.
    static Registry* r = [] {
        auto* reg = new Registry();
        ProcessState::Register("Engine.CullingGroups", [reg] { *reg = Registry{}; });
        return reg;
    }();
    return *r;
}

// Counts the thresholds reached, with equality counting as reached: for {5, 8, 20} a distance of 8
// gives band 2. A duplicated threshold skips a band, so {5, 5} goes from 0 straight to 2.
int BandOf(const std::vector<float>& distances, float distance) {
    int band = 0;
    for (float d : distances)
        if (distance >= d) ++band;
    return band;
}
}  // namespace

// The registry gets only a weak pointer, so being registered does not keep a group's State alive.
CullingGroup::CullingGroup() : state_(std::make_shared<State>()) { R().groups.push_back(state_); }

CullingGroup::~CullingGroup() { Dispose(); }

void CullingGroup::Dispose() {
    if (state_->disposed) return;
    state_->disposed = true;
    state_->callback = nullptr;
    state_->spheres.clear();
    state_->count = 0;
    auto& groups = R().groups;
    // Also drops entries whose State has already gone. When called from the destructor, `state_`
    // is still held, so its own entry can be locked and matched.
    std::erase_if(groups, [this](const std::weak_ptr<State>& w) {
        auto s = w.lock();
        return !s || s == state_;
    });
}

bool CullingGroup::disposed() const { return state_->disposed; }

void CullingGroup::SetTargetCamera(Camera* camera) {
    state_->camera = Ref<Camera>(camera);
    state_->Changed();
}
Camera* CullingGroup::targetCamera() const { return state_->camera.get(); }

void CullingGroup::SetBoundingSpheres(std::vector<BoundingSphere> spheres) {
    if (state_->disposed) return;
    state_->spheres = std::move(spheres);
    state_->count = static_cast<int>(state_->spheres.size());
    state_->Changed();
}

void CullingGroup::SetBoundingSphereCount(int count) {
    state_->count = std::clamp(count, 0, static_cast<int>(state_->spheres.size()));
    state_->Changed();
}
int CullingGroup::boundingSphereCount() const { return state_->count; }

void CullingGroup::SetBoundingDistances(std::vector<float> distances) {
    std::sort(distances.begin(), distances.end());
    state_->distances = std::move(distances);
    state_->Changed();
}

// A null transform drops back to the last fixed point, since `referencePoint` is left as it was.
void CullingGroup::SetDistanceReferencePoint(Transform* transform) {
    state_->reference = transform ? Ref<GameObject>(&transform->gameObject()) : Ref<GameObject>();
    state_->referenceIsTransform = transform != nullptr;
    state_->Changed();
}

void CullingGroup::SetDistanceReferencePoint(const Vector3& point) {
    state_->reference = Ref<GameObject>();
    state_->referenceIsTransform = false;
    state_->referencePoint = point;
    state_->Changed();
}

void CullingGroup::SetStateChangedCallback(Component& owner, StateChanged callback) {
    state_->owner = Ref<Component>(&owner);
    state_->callback = std::move(callback);
}

bool CullingGroup::IsVisible(int index) const {
    return index >= 0 && index < static_cast<int>(state_->visible.size()) && state_->visible[index];
}
int CullingGroup::GetDistance(int index) const {
    return index >= 0 && index < static_cast<int>(state_->band.size()) ? state_->band[index] : 0;
}

namespace {
// `s` is held for the whole pass: a callback may destroy the group that owns it.
void EvaluateState(const std::shared_ptr<CullingGroup::State>& s) {
    using StateChanged = CullingGroup::StateChanged;
    if (s->disposed) return;
    Camera* camera = s->camera.get();
    const bool seeing = camera && camera->isActiveAndEnabled();
    if (seeing) GeometryUtility::CalculateFrustumPlanes(*camera, s->planes);
    Vector3 ref = s->referencePoint;
    if (s->referenceIsTransform) {
        GameObject* o = s->reference.get();
        // If the referenced object is gone, `ref` keeps the last fixed point.
        if (o) ref = o->transform().position();
    }
    const std::size_t n = static_cast<std::size_t>(s->count);
    // A new count resets the history to invisible and band 0. With an unchanged count the history
    // stays, so after replacing 3 spheres by 3 others the previous values in the events are those
    // of the old sphere at that index.
    if (s->visible.size() != n) {
        s->visible.assign(n, 0);
        s->band.assign(n, 0);
    }
    const bool all = s->reportAll;
    // Cleared before the loop, not after it, so that a setter called from a callback can raise it
    // again for the next pass.
    s->reportAll = false;
    const std::uint64_t version = s->version;
    for (std::size_t i = 0; i < n; ++i) {
        if (s->disposed || s->version != version || i >= s->spheres.size() || i >= s->visible.size()) return;
        // This reference is used only ahead of the callback, which may replace the vector it
        // points into.
        const BoundingSphere& b = s->spheres[i];
        const bool vis = seeing && GeometryUtility::TestPlanesSphere(s->planes, GeometryUtility::kFrustumPlaneCount, b.position, b.radius);
        const float dist = std::max(0.0f, (b.position - ref).magnitude() - b.radius);
        const int band = s->distances.empty() ? 0 : BandOf(s->distances, dist);
        CullingGroupEvent e;
        e.index = static_cast<int>(i);
        e.isVisible = vis;
        e.wasVisible = s->visible[i] != 0;
        e.currentDistance = band;
        e.previousDistance = s->band[i];
        // Stored before the callback runs, so IsVisible and GetDistance already give the new state
        // inside it. It is stored even when there is no callback or its owner is dead.
        s->visible[i] = vis ? 1 : 0;
        s->band[i] = band;
        if (!all && e.isVisible == e.wasVisible && e.currentDistance == e.previousDistance) continue;
        if (!s->callback || !s->owner.alive()) continue;
        const StateChanged callback = s->callback;  // the callback may replace itself
        try {
            // An exception is logged under the owner's name and the loop goes on to the next
            // sphere.
            callback(e);
        } catch (...) {
            Component* owner = s->owner.get();
            Log::Exception(std::current_exception(), owner ? owner->ObjectName() : std::string());
        }
    }
}
}  // namespace

void CullingGroup::Evaluate() { EvaluateState(state_); }

namespace CullingGroups {
void Install() {
    auto& r = R();
    if (r.installed) return;
    r.installed = true;
    FrameHooks::Main().AddHook(FramePhase::CullingAndAudio, "CullingGroups", [] {
        // Snapshot: groups made or disposed by callbacks take effect next frame.
        std::vector<std::shared_ptr<CullingGroup::State>> live;
        // Looping over the registry itself while callbacks run would be invalid, because creating
        // or disposing a group changes that vector.
        for (const auto& w : R().groups)
            if (auto s = w.lock(); s && !s->disposed) live.push_back(std::move(s));
        // The strong pointers keep a State alive even if an earlier callback destroyed its group;
        // it is then marked disposed and EvaluateState returns at once.
        for (const auto& s : live) EvaluateState(s);
    });
}
bool Installed() { return R().installed; }
int LiveCount() {
    int n = 0;
    for (const auto& w : R().groups)
        if (auto s = w.lock(); s && !s->disposed) ++n;
    return n;
}
}  // namespace CullingGroups

}  // namespace Engine
