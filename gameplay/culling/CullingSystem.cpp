/*
 * Culls scene parts whose bounds fall outside the camera planes and restores them when they are
 * visible again. The typed Update functions all end in Batch, which walks a list from a start
 * index, tests each part, calls Cull or Restore and records the culled ids in a CulledSet. The
 * returned index lets a caller spread a long list over several calls. The component holds the
 * lists, caches renderers for effects and animators, and registers with the singleton while it is
 * active.
 */
#include "gameplay/culling/CullingSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "gameplay/culling/CullingSystemSingleton.h"

namespace Quillmarsh::CullingSystemGamePlay {

using Engine::Ref;

// ---- CulledSet ----

bool CulledSet::Contains(std::uint64_t id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }

// Keeps ids_ sorted and without duplicates, which the binary searches in Contains and Erase rely
// on: inserting 5 into 3, 8 gives 3, 5, 8, and inserting it again changes nothing.
void CulledSet::Insert(std::uint64_t id) {
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (it == ids_.end() || *it != id) ids_.insert(it, id);
}

void CulledSet::Erase(std::uint64_t id) {
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (it != ids_.end() && *it == id) ids_.erase(it);
}

// ---- CullingSystem ----

float CullingSystem::HysteresisMargin = 2.0f;

// An index that no longer fits, perhaps because the list has shrunk, restarts at 0: index 7 with
// count 5 gives 0.
int CullingSystem::NormalizeIndex(int index, int count) { return count > 0 && index >= 0 && index < count ? index : 0; }

// Zero or a negative request means the whole list, and the cap at the list size keeps one pass
// from visiting a slot twice. With a total of 10, a request of 4 gives 4, while 0 and 25 both give
// 10.
int CullingSystem::NormalizeProcessCount(int requested, int total) {
    if (total <= 0) return 0;
    if (requested <= 0 || requested > total) return total;
    return requested;
}

bool CullingSystem::TestVisibilityWithHysteresis(const Engine::Plane* planes, int planeCount, const Engine::Bounds& bounds,
                                                 bool currentlyCulled) {
    Engine::Bounds b = bounds;
    if (currentlyCulled) b.extents = b.extents + Engine::Vector3(HysteresisMargin, HysteresisMargin, HysteresisMargin);
    return Engine::GeometryUtility::TestPlanesAABB(planes, planeCount, b);
}

// Looks in the cache, then on the part's own object, then among its children. A cached reference
// that has become null falls through to the search. The result is null for a missing or dead part,
// or when no renderer is found.
Engine::Renderer* CullingSystem::GetRenderer(const Engine::Component* part, const RendererCache* cache) {
    if (!part || !part->alive()) return nullptr;
    if (cache) {
        auto it = cache->find(part->InstanceId());
        if (it != cache->end())
            if (Engine::Renderer* r = it->second.get()) return r;
    }
    auto& o = const_cast<Engine::GameObject&>(part->gameObject());
    if (Engine::Renderer* own = o.GetComponent<Engine::Renderer>()) return own;
    return o.GetComponentInChildren<Engine::Renderer>(true);
}

namespace {
template <class T> bool BoundsOf(T& part, const RendererCache* cache, Engine::Bounds& out) {
    // Effects and animators borrow the bounds of a renderer, while colliders and renderers have
    // their own. False means there was no renderer to ask, and Batch then leaves the part as it
    // is.
    if constexpr (std::is_same_v<T, Engine::ParticleSystem> || std::is_same_v<T, Engine::Animator>) {
        Engine::Renderer* r = CullingSystem::GetRenderer(&part, cache);
        if (!r) return false;
        out = r->bounds();
    } else {
        out = part.bounds();
    }
    return true;
}

// Handles up to maxCount slots, wrapping at the end, and returns the slot to start from next time.
// With 10 parts, start 8 and maxCount 4, it visits 8, 9, 0 and 1 and returns 2.
template <class T>
int Batch(const Engine::Plane* planes, int planeCount, const std::vector<Ref<T>>& list, const RendererCache* cache,
          CulledSet& culled, int startIndex, int maxCount) {
    if (!planes || planeCount <= 0 || list.empty()) return 0;
    const int count = static_cast<int>(list.size());
    int index = CullingSystem::NormalizeIndex(startIndex, count);
    const int n = CullingSystem::NormalizeProcessCount(maxCount, count);
    for (int k = 0; k < n; ++k) {
        T* part = list[static_cast<std::size_t>(index)].get();
        // Advanced before the checks below, so a null part or one without bounds uses up its slot
        // instead of holding the walk in place.
        index = index + 1 < count ? index + 1 : 0;
        Engine::Bounds b;
        if (!part || !BoundsOf(*part, cache, b)) continue;
        const std::uint64_t id = part->InstanceId();
        const bool isCulled = culled.Contains(id);
        const bool visible = CullingSystem::TestVisibilityWithHysteresis(planes, planeCount, b, isCulled);
        // Only parts recorded in the set are restored, so a part that was not culled through this
        // set is left alone.
        if (visible && isCulled) {
            CullingSystem::Restore(*part);
            culled.Erase(id);
        } else if (!visible && (!isCulled || CullingSystem::StillActive(*part))) {
            // Also reached by a part already in the set that StillActive reports as active, for
            // example after other code switched it on. It is culled again, and Insert ignores the
            // known id.
            CullingSystem::Cull(*part);
            culled.Insert(id);
        }
    }
    return index;
}

// Start 0 and count 0 make Batch handle every slot in one call. The planes are computed anew on
// each call, so a caller with several lists for one camera saves work by using the overloads that
// take planes.
template <class T> void WholeList(const Engine::Camera* camera, const std::vector<Ref<T>>& list, CulledSet* culled) {
    if (!camera || list.empty() || !culled) return;
    Engine::Plane planes[Engine::GeometryUtility::kFrustumPlaneCount];
    Engine::GeometryUtility::CalculateFrustumPlanes(*camera, planes);
    Batch(planes, Engine::GeometryUtility::kFrustumPlaneCount, list, nullptr, *culled, 0, 0);
}
}  // namespace

int CullingSystem::UpdateParticleSystemsVisibility(const Engine::Plane* planes, int planeCount,
                                                   const std::vector<Ref<Engine::ParticleSystem>>& list,
                                                   const RendererCache* cache, CulledSet& culled, int startIndex, int maxCount) {
    return Batch(planes, planeCount, list, cache, culled, startIndex, maxCount);
}
int CullingSystem::UpdateAnimatorVisibility(const Engine::Plane* planes, int planeCount,
                                            const std::vector<Ref<Engine::Animator>>& list, const RendererCache* cache,
                                            CulledSet& culled, int startIndex, int maxCount) {
    return Batch(planes, planeCount, list, cache, culled, startIndex, maxCount);
}
// Takes no renderer cache, like the renderer version below, because BoundsOf does not look one up
// for these types.
int CullingSystem::UpdateColliderVisibility(const Engine::Plane* planes, int planeCount,
                                            const std::vector<Ref<Engine::Collider>>& list, CulledSet& culled, int startIndex,
                                            int maxCount) {
    return Batch(planes, planeCount, list, nullptr, culled, startIndex, maxCount);
}
int CullingSystem::UpdateRendererVisibility(const Engine::Plane* planes, int planeCount,
                                            const std::vector<Ref<Engine::Renderer>>& list, CulledSet& culled, int startIndex,
                                            int maxCount) {
    return Batch(planes, planeCount, list, nullptr, culled, startIndex, maxCount);
}

// The camera overloads have no resume index to return, and a null camera, a null set or an empty
// list makes them do nothing.
void CullingSystem::UpdateParticleSystemsVisibility(const Engine::Camera* camera, const std::vector<Ref<Engine::ParticleSystem>>& list,
                                                    CulledSet* culled) {
    WholeList(camera, list, culled);
}
void CullingSystem::UpdateAnimatorVisibility(const Engine::Camera* camera, const std::vector<Ref<Engine::Animator>>& list,
                                             CulledSet* culled) {
    WholeList(camera, list, culled);
}
void CullingSystem::UpdateColliderVisibility(const Engine::Camera* camera, const std::vector<Ref<Engine::Collider>>& list,
                                             CulledSet* culled) {
    WholeList(camera, list, culled);
}
void CullingSystem::UpdateRendererVisibility(const Engine::Camera* camera, const std::vector<Ref<Engine::Renderer>>& list,
                                             CulledSet* culled) {
    WholeList(camera, list, culled);
}

// ---- CullingSystemComponent ----

namespace {
// Built from empty, so entries for parts no longer listed disappear. A part without a renderer
// gets no entry, and GetRenderer searches for it again on each call.
template <class T> void Fill(const std::vector<Ref<T>>& parts, RendererCache& cache) {
    cache.clear();
    for (const auto& ref : parts) {
        T* part = ref.get();
        if (!part) continue;
        Engine::GameObject& o = part->gameObject();
        Engine::Renderer* r = o.template GetComponent<Engine::Renderer>();
        if (!r) r = o.template GetComponentInChildren<Engine::Renderer>(true);
        if (r) cache[part->InstanceId()] = Ref<Engine::Renderer>(r);
    }
}
// Reads the cache only and never searches, so an uncached part gives null even if it has a
// renderer.
Engine::Renderer* Cached(const RendererCache& cache, const Engine::Object& part) {
    auto it = cache.find(part.InstanceId());
    return it == cache.end() ? nullptr : it->second.get();
}
}  // namespace

void CullingSystemComponent::CacheRenderers() {
    Fill(listEfx, particleRenderers);
    Fill(listAnimators, animatorRenderers);
}

Engine::Renderer* CullingSystemComponent::TryGetRenderer(const Engine::ParticleSystem& part) const {
    return Cached(particleRenderers, part);
}
Engine::Renderer* CullingSystemComponent::TryGetRenderer(const Engine::Animator& part) const {
    return Cached(animatorRenderers, part);
}

// Call this after editing the lists. The caches are rebuilt first, so they already match the lists
// when the singleton is told.
void CullingSystemComponent::NotifyListsChanged() {
    CacheRenderers();
    if (CullingSystemSingleton* s = CullingSystemSingleton::Instance().get()) s->NotifyComponentChanged(this);
}

void CullingSystemComponent::OnActivated() {
    // Done before registration, so the caches are ready when the singleton receives the component.
    CacheRenderers();
    if (CullingSystemSingleton* s = CullingSystemSingleton::Instance().get()) s->RegisterComponent(this);
}

void CullingSystemComponent::OnDeactivated() {
    // Only while the service lives: a disable during teardown must not make a new one.
    if (!CullingSystemSingleton::IsInstanceValid()) return;
    if (CullingSystemSingleton* s = CullingSystemSingleton::Instance().get()) s->UnregisterComponent(this);
}

void CullingSystemComponent::DeclareFields(Engine::Serial::TableBuilder<CullingSystemComponent>& t) {
    // Only the four lists are declared; the renderer caches are derived from them on activation.
    t.Field("listEfx", &CullingSystemComponent::listEfx)
        .Field("listAnimators", &CullingSystemComponent::listAnimators)
        .Field("listColliders", &CullingSystemComponent::listColliders)
        .Field("listRenderers", &CullingSystemComponent::listRenderers);
}

}  // namespace Quillmarsh::CullingSystemGamePlay
