#pragma once
// The scene's culling service: gathers the parts of every registered CullingSystemComponent
// (reference counted, so a part listed twice stays managed until both lists are gone) and, each
// frame, decides their state through the legacy frustum path (a budget of checks per kind per
// frame, with hysteresis) or through an engine culling group (spheres, distance bands from the
// camera, near-camera exclusion). Registration changes are applied in the next frame step.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/base/Singleton.h"
#include "engine/math/Quaternion.h"
#include "engine/render/CullingGroup.h"
#include "gameplay/culling/CullingSystem.h"

namespace Quillmarsh::CullingSystemGamePlay {

class CullingSystemSingleton : public Vankit::Core::SingletonComponent<CullingSystemSingleton> {
public:
    static constexpr const char* kTypeName = "CullingSystemSingleton";

    // Settings.
    bool useCullingGroup = false;
    bool useHysteresis = true;
    float hysteresisMargin = 2;
    int particleChecksPerFrame = 32;
    int animatorChecksPerFrame = 16;
    int colliderChecksPerFrame = 32;
    int rendererChecksPerFrame = 32;
    std::vector<float> distanceBands{20, 50, 100, 200};
    bool enableDistanceCulling = true;
    float minBoundingRadius = 0.5f;
    float nearCameraExclusionDistance = 3;

    void RegisterComponent(CullingSystemComponent* component);
    void UnregisterComponent(CullingSystemComponent* component);
    void NotifyComponentChanged(CullingSystemComponent* component);
    void MarkDirty() { isDirty = true; }
    static int GetProcessCount(int configured, int total) { return CullingSystem::NormalizeProcessCount(configured, total); }
    static int ClampCursor(int cursor, int count) { return CullingSystem::NormalizeIndex(cursor, count); }
    void ClampCursors();
    void UpdateWithCullingGroup();

    // The culling group's state callback.
    void OnCullingStateChanged(const Engine::CullingGroupEvent& e);

    void Tick() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    static void DeclareFields(Engine::Serial::TableBuilder<CullingSystemSingleton>& t);

    // What tests and the app read.
    bool IsRegistered(const CullingSystemComponent* component) const;
    int ReferenceCount(const Engine::Object& part) const;
    bool IsCulled(const Engine::Object& part) const;
    const std::vector<Engine::Ref<Engine::Collider>>& aggregatedColliders() const { return colliders_.aggregated; }
    const std::vector<Engine::Ref<Engine::Renderer>>& aggregatedRenderers() const { return renderers_.aggregated; }
    int colliderCursor() const { return colliders_.cursor; }
    int rendererCursor() const { return renderers_.cursor; }
    bool cullingGroupInitialized() const { return cullingGroupInitialized_; }
    int cullingGroupSize() const { return static_cast<int>(cullingGroupObjects_.size()); }
    // Times the frustum planes were computed (they are reused while the camera holds still).
    int frustumComputations() const { return frustumComputations_; }
    int culledCount() const;
    // Every managed part with whether it is culled, kind by kind in aggregated order.
    template <class F> void ForEachPart(F&& fn) const {
        Each(particles_, fn);
        Each(animators_, fn);
        Each(colliders_, fn);
        Each(renderers_, fn);
    }

private:
    template <class T> struct PartKind {
        struct Entry {
            Engine::Ref<T> part;
            int count = 0;
        };
        std::map<std::uint64_t, Entry> refs;  // by instance id: creation order, deterministic
        std::vector<Engine::Ref<T>> aggregated;
        CulledSet culled;
        std::vector<std::uint64_t> removalBuffer;
        int cursor = 0;
    };
    enum class Kind { Particle, Animator, Collider, Renderer };
    struct GroupPart {
        Kind kind = Kind::Renderer;
        Engine::Ref<Engine::Component> part;
    };

    template <class T, class F> static void Each(const PartKind<T>& kind, F& fn) {
        for (const auto& ref : kind.aggregated)
            if (const T* part = ref.get()) fn(static_cast<const Engine::Component&>(*part), kind.culled.Contains(part->InstanceId()));
    }
    void AddReferences(CullingSystemComponent& component);
    void RemoveReferences(CullingSystemComponent& component);
    template <class T> void AddPart(PartKind<T>& kind, T* part, RendererCache* cache, const RendererCache* own);
    template <class T> void RemovePart(PartKind<T>& kind, T* part, RendererCache* cache);
    template <class T> void SyncKind(PartKind<T>& kind, RendererCache* cache);
    void Sync();
    bool CameraChanged() const;
    void StoreCameraState();
    void LegacyPass();
    void BuildCullingGroup();
    void DisposeCullingGroup();
    template <class T> void AddSphere(Kind kind, T* part, const Engine::Bounds& b);
    template <class T> void Dispatch(PartKind<T>& kind, T& part, bool cullIt);

    std::vector<Engine::Ref<CullingSystemComponent>> registeredComponents_;
    std::unordered_set<const CullingSystemComponent*> componentSet_;
    PartKind<Engine::ParticleSystem> particles_;
    PartKind<Engine::Animator> animators_;
    PartKind<Engine::Collider> colliders_;
    PartKind<Engine::Renderer> renderers_;
    RendererCache particleRendererCache_;
    RendererCache animatorRendererCache_;

    Engine::Ref<Engine::Camera> mainCamera_;
    bool isDirty = false;
    Engine::Plane frustumPlanes_[Engine::GeometryUtility::kFrustumPlaneCount];
    bool frustumPlanesInitialized_ = false;
    int frustumComputations_ = 0;
    Engine::Vector3 cachedCameraPosition_;
    Engine::Quaternion cachedCameraRotation_;
    float cachedFieldOfView_ = 0, cachedOrthographicSize_ = 0, cachedAspect_ = 0, cachedNearClip_ = 0, cachedFarClip_ = 0;
    bool cachedOrthographic_ = false;

    std::unique_ptr<Engine::CullingGroup> cullingGroup_;
    std::vector<Engine::BoundingSphere> boundingSpheres_;
    std::vector<GroupPart> cullingGroupObjects_;
    std::vector<int> indexToObjectMap_;
    bool cullingGroupInitialized_ = false;
    bool syncedSinceBuild_ = false;
};

}  // namespace Quillmarsh::CullingSystemGamePlay
