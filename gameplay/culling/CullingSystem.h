#pragma once
// Distance culling: level objects list their costly parts (particle systems, animators,
// colliders, renderers) in a CullingSystemComponent; CullingSystemSingleton switches the parts
// off while the main camera cannot see them (or they are far, on the culling-group path) and
// back on when they come into view. CullingSystem holds the frustum test with hysteresis and the
// legacy path's batches, which check a budget of parts per frame from a rotating cursor.
//
// Per kind: a particle system is culled by Pause (children included) and restored by Play; it
// counts as still active while it plays unpaused. An animator: speed 0, restored to speed 1 (not
// a remembered speed), active while speed > 0. Colliders and renderers: disabled and enabled.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Bounds.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Frustum.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/serial/Fwd.h"

namespace Quillmarsh::CullingSystemGamePlay {

// The parts that are culled, by instance id: a sorted flat list, so that lookups and changes do
// not allocate once Reserve has made room for every part.
class CulledSet {
public:
    bool Contains(std::uint64_t id) const;
    bool Contains(const Engine::Object& part) const { return Contains(part.InstanceId()); }
    void Insert(std::uint64_t id);
    void Erase(std::uint64_t id);
    void Reserve(std::size_t n) { ids_.reserve(n); }
    std::size_t size() const { return ids_.size(); }
    bool empty() const { return ids_.empty(); }
    void Clear() { ids_.clear(); }
    const std::vector<std::uint64_t>& ids() const { return ids_; }
    // Keeps the ids for which `keep` answers true.
    template <class F> void RetainIf(F&& keep) { std::erase_if(ids_, [&](std::uint64_t id) { return !keep(id); }); }

private:
    std::vector<std::uint64_t> ids_;
};

// Part (particle system or animator) id -> its renderer.
using RendererCache = std::unordered_map<std::uint64_t, Engine::Ref<Engine::Renderer>>;

class CullingSystem {
public:
    static float HysteresisMargin;

    // Legacy batches: from `startIndex`, `maxCount` elements (the whole list when <= 0 or larger),
    // wrapping at the end; the index after the last one processed (0 for invalid input).
    static int UpdateParticleSystemsVisibility(const Engine::Plane* planes, int planeCount,
                                               const std::vector<Engine::Ref<Engine::ParticleSystem>>& list,
                                               const RendererCache* cache, CulledSet& culled, int startIndex, int maxCount);
    static int UpdateAnimatorVisibility(const Engine::Plane* planes, int planeCount,
                                        const std::vector<Engine::Ref<Engine::Animator>>& list, const RendererCache* cache,
                                        CulledSet& culled, int startIndex, int maxCount);
    static int UpdateColliderVisibility(const Engine::Plane* planes, int planeCount,
                                        const std::vector<Engine::Ref<Engine::Collider>>& list, CulledSet& culled,
                                        int startIndex, int maxCount);
    static int UpdateRendererVisibility(const Engine::Plane* planes, int planeCount,
                                        const std::vector<Engine::Ref<Engine::Renderer>>& list, CulledSet& culled,
                                        int startIndex, int maxCount);
    // The camera forms: the camera's planes, the whole list from index 0.
    static void UpdateParticleSystemsVisibility(const Engine::Camera* camera,
                                                const std::vector<Engine::Ref<Engine::ParticleSystem>>& list, CulledSet* culled);
    static void UpdateAnimatorVisibility(const Engine::Camera* camera, const std::vector<Engine::Ref<Engine::Animator>>& list,
                                         CulledSet* culled);
    static void UpdateColliderVisibility(const Engine::Camera* camera, const std::vector<Engine::Ref<Engine::Collider>>& list,
                                         CulledSet* culled);
    static void UpdateRendererVisibility(const Engine::Camera* camera, const std::vector<Engine::Ref<Engine::Renderer>>& list,
                                         CulledSet* culled);

    // A culled element's box is grown by HysteresisMargin on every side before the test.
    static bool TestVisibilityWithHysteresis(const Engine::Plane* planes, int planeCount, const Engine::Bounds& bounds,
                                             bool currentlyCulled);
    // The cached live renderer, else the part's own, else the first in its children.
    static Engine::Renderer* GetRenderer(const Engine::Component* part, const RendererCache* cache);

    static int NormalizeIndex(int index, int count);
    static int NormalizeProcessCount(int requested, int total);

    // Cull and restore per kind, and the re-cull test (still active).
    static void Cull(Engine::ParticleSystem& p) { p.Pause(true); }
    static void Restore(Engine::ParticleSystem& p) { p.Play(true); }
    static bool StillActive(const Engine::ParticleSystem& p) { return p.isPlaying() && !p.isPaused(); }
    static void Cull(Engine::Animator& a) { a.speed = 0; }
    static void Restore(Engine::Animator& a) { a.speed = 1; }
    static bool StillActive(const Engine::Animator& a) { return a.speed > 0; }
    static void Cull(Engine::Collider& c) { c.SetEnabled(false); }
    static void Restore(Engine::Collider& c) { c.SetEnabled(true); }
    static bool StillActive(const Engine::Collider& c) { return c.enabled(); }
    static void Cull(Engine::Renderer& r) { r.SetEnabled(false); }
    static void Restore(Engine::Renderer& r) { r.SetEnabled(true); }
    static bool StillActive(const Engine::Renderer& r) { return r.enabled(); }
};

class CullingSystemComponent : public Engine::Component {
public:
    static constexpr const char* kTypeName = "CullingSystemComponent";

    std::vector<Engine::Ref<Engine::ParticleSystem>> listEfx;
    std::vector<Engine::Ref<Engine::Animator>> listAnimators;
    std::vector<Engine::Ref<Engine::Collider>> listColliders;
    std::vector<Engine::Ref<Engine::Renderer>> listRenderers;
    RendererCache particleRenderers;
    RendererCache animatorRenderers;

    const std::vector<Engine::Ref<Engine::ParticleSystem>>& ParticleSystems() const { return listEfx; }
    const std::vector<Engine::Ref<Engine::Animator>>& Animators() const { return listAnimators; }
    const std::vector<Engine::Ref<Engine::Collider>>& Colliders() const { return listColliders; }
    const std::vector<Engine::Ref<Engine::Renderer>>& Renderers() const { return listRenderers; }

    void CacheRenderers();
    void NotifyListsChanged();
    Engine::Renderer* TryGetRenderer(const Engine::ParticleSystem& part) const;
    Engine::Renderer* TryGetRenderer(const Engine::Animator& part) const;

    void OnActivated() override;
    void OnDeactivated() override;
    static void DeclareFields(Engine::Serial::TableBuilder<CullingSystemComponent>& t);
};

}  // namespace Quillmarsh::CullingSystemGamePlay
