// The culling service's legacy pass over 1,000 parts per kind (particle systems, animators,
// colliders, renderers; every part checked each frame) beside a plain loop of the same box
// tests over raw pointers, in the same run. Goals: at most 1.5x the plain loop (counter
// "ratio" of BM_Culling_LegacyVsPlain), and no allocation per frame once the registrations are
// synced (counter "allocs_per_frame").
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "core/CoreRegistration.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "gameplay/GamePlayRegistration.h"
#include "gameplay/culling/CullingSystemSingleton.h"

namespace {

using Quillmarsh::CullingSystemGamePlay::CullingSystemComponent;
using Quillmarsh::CullingSystemGamePlay::CullingSystemSingleton;

// Four kinds make 4,000 box tests a frame. A multiple of ten keeps the groups in Build full: 1,000
// / 10 = 100 of them.
constexpr int kPerKind = 1000;

// The scene holds the components and these pointers only borrow them, so they are used only until
// ProcessState is reset at the end of each benchmark.
struct Bench {
    CullingSystemSingleton* service = nullptr;
    Engine::Camera* camera = nullptr;
    std::vector<Engine::Renderer*> particleRenderers, animatorRenderers, renderers;
    std::vector<Engine::Collider*> colliders;
};

// Part i of a kind: two in three inside the view, the rest well outside (no part at the edge).
Engine::Vector3 Place(int i, float lane) {
    // Depth runs from 10 to 109, then starts again 0.1 higher. Part 250 lands in its lane at y
    // 0.2, z 60; part 5 lands at x 55, z 15. An outside part has x greater than z, so it lies more
    // than 45 degrees off the z axis; 333 of 1,000 are outside.
    const float z = 10.0f + static_cast<float>(i % 100);
    const float x = (i % 3 == 2) ? 40.0f + z : lane;
    return {x, static_cast<float>(i / 100) * 0.1f, z};
}

// Starts from a reset process, registers the types the builder will add, then loads the scene and
// runs it once, so that the benchmarks measure repeated passes and not the first one.
std::unique_ptr<Bench> Build() {
    Engine::ProcessState::ResetForTests();
    Engine::SetEngineClock(std::make_shared<Engine::ManualClock>());
    Engine::Time::Reset();
    Engine::Log::SetEnabled(false);
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Main());
    Engine::InstallEngineFacilities();
    Vankit::Core::RegisterTypes(Engine::TypeRegistry::Main());
    Palewick::GamePlay::RegisterTypes(Engine::TypeRegistry::Main());
    auto b = std::make_unique<Bench>();
    auto& sm = Engine::SceneManager::Main();
    sm.SetBuildList({"Bench"});
    // The builder holds a reference to the local b, so it has to run before Build returns; LoadNow
    // below sees to that.
    sm.RegisterBuilder("Bench", [&b](Engine::Scene& s) {
        auto& cam = s.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        b->camera = &cam.AddComponent<Engine::Camera>();
        b->camera->SetAspect(1);
        b->service = &s.CreateObject("CullingSystemSingleton").AddComponent<CullingSystemSingleton>();
        b->service->particleChecksPerFrame = b->service->animatorChecksPerFrame = 0;  // every part, every frame
        b->service->colliderChecksPerFrame = b->service->rendererChecksPerFrame = 0;
        CullingSystemComponent* list = nullptr;
        for (int i = 0; i < kPerKind; ++i) {
            // Starts a new group at every tenth index. Index 0 is one of them, so list is set
            // before its first use.
            if (i % 10 == 0) list = &s.CreateObject("Group").AddComponent<CullingSystemComponent>();
            auto& p = s.CreateObject("Smoke");
            p.transform().SetPosition(Place(i, -2));
            list->listEfx.emplace_back(&p.AddComponent<Engine::ParticleSystem>());
            // The service is handed the particle system or the animator, while the plain loop gets
            // the renderer on the same object, whose bounds it tests. Each part goes to both
            // sides; a part added to one side only would skew the ratio.
            b->particleRenderers.push_back(&p.AddComponent<Engine::ParticleSystemRenderer>());
            auto& a = s.CreateObject("Walker");
            a.transform().SetPosition(Place(i, -1));
            list->listAnimators.emplace_back(&a.AddComponent<Engine::Animator>());
            b->animatorRenderers.push_back(&a.AddComponent<Engine::SkinnedMeshRenderer>());
            auto& c = s.CreateObject("Wall");
            c.transform().SetPosition(Place(i, 1));
            auto& box = c.AddComponent<Engine::BoxCollider>();
            list->listColliders.emplace_back(&box);
            b->colliders.push_back(&box);
            auto& r = s.CreateObject("Flower");
            r.transform().SetPosition(Place(i, 2));
            auto& mesh = r.AddComponent<Engine::MeshRenderer>();
            list->listRenderers.emplace_back(&mesh);
            b->renderers.push_back(&mesh);
        }
    });
    sm.LoadNow("Bench");
    Engine::FrameLoop::Main().RunFrame();  // starts; the first frame step syncs the registrations
    b->service->Tick();
    return b;
}

// The same box tests as the legacy pass, over raw pointers with the planes computed once.
int PlainPass(const Bench& b, const Engine::Plane* planes) {
    // The count gives the loop a result: callers pass it to DoNotOptimize, without which the
    // compiler could drop the tests.
    int visible = 0;
    const auto test = [&](const Engine::Bounds& bounds) {
        if (Engine::GeometryUtility::TestPlanesAABB(planes, 6, bounds)) ++visible;
    };
    for (const auto* r : b.particleRenderers) test(r->bounds());
    for (const auto* r : b.animatorRenderers) test(r->bounds());
    for (const auto* c : b.colliders) test(c->bounds());
    for (const auto* r : b.renderers) test(r->bounds());
    return visible;
}

void BM_Culling_LegacyPass(benchmark::State& state) {
    auto b = Build();
    // Read after Build, so that set-up allocations stay out of the figure.
    const long long before = BenchSupport::Allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        b->service->Tick();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(frames > 0 ? frames : 1);
    state.counters["culled"] = b->service->culledCount();
    // One item is one part checked, 4 * 1,000 per frame. The baseline uses the same unit, so their
    // items per second compare directly.
    state.SetItemsProcessed(frames * 4 * kPerKind);
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Culling_LegacyPass);

void BM_Baseline_PlainBoxTests(benchmark::State& state) {
    auto b = Build();
    Engine::Plane planes[6];
    // Once is enough, as nothing in the loop moves the camera.
    Engine::GeometryUtility::CalculateFrustumPlanes(*b->camera, planes);
    std::int64_t frames = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainPass(*b, planes));
        ++frames;
    }
    state.SetItemsProcessed(frames * 4 * kPerKind);
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Baseline_PlainBoxTests);

// Both in one run, interleaved: "ratio" is the legacy pass's time over the plain loop's.
void BM_Culling_LegacyVsPlain(benchmark::State& state) {
    auto b = Build();
    Engine::Plane planes[6];
    Engine::GeometryUtility::CalculateFrustumPlanes(*b->camera, planes);
    using Clock = std::chrono::steady_clock;
    // The braces matter: a steady_clock duration declared without an initialiser holds an
    // indeterminate value.
    Clock::duration legacy{}, plain{};
    const long long before = BenchSupport::Allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        b->service->Tick();
        // t1 closes the legacy pass and opens the plain one, so a frame needs three clock reads
        // and no time falls between the two.
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(PlainPass(*b, planes));
        const auto t2 = Clock::now();
        legacy += t1 - t0;
        plain += t2 - t1;
        ++frames;
    }
    // Taken before the first counter is written, because adding a name to the counters map
    // allocates. The span covers both passes, so an allocation in PlainPass would show here too.
    const long long allocs = BenchSupport::Allocations() - before;
    state.counters["ratio"] = plain.count() > 0 ? static_cast<double>(legacy.count()) / static_cast<double>(plain.count()) : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames > 0 ? frames : 1);
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Culling_LegacyVsPlain);

}  // namespace
