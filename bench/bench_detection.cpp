// Detection of 50 trees with every channel on (overlap sphere with field of view and sight, sphere
// cast, box cast, ray, volumes) beside the bare physics queries it makes, in the same run: counters
// "ratio" (detection time over bare time; the goal is at most 1.3) and "allocs_per_frame" (heap
// allocations of one detection pass after warm-up; the goal is 0). The player stands in range but
// behind a wall, so every channel runs to its end for every tree.
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/ProcessState.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/serial/Layers.h"
#include "gameplay/enemy/EnemyDetection.h"
#include "gameplay/enemy/OtherTrees.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/run/LevelRun.h"

namespace {

using namespace Palewick::GamePlay;
using Engine::Vector3;
using Ignore = Engine::QueryTriggerInteraction;

constexpr int kTrees = 50;

std::string AssetsRoot() {
    if (const char* a = std::getenv("PALEWICK_ASSETS")) return a;
    return std::string(PALEWICK_SOURCE_DIR) + "/assets";
}

// One EnemyData is shared by all the trees, so a setting made once holds for each of them, and the
// bare queries take their range from the same object.
struct Setup {
    std::vector<Enemy::EnemyDetection*> detections;
    std::shared_ptr<Enemy::EnemyData> data = std::make_shared<Enemy::EnemyData>();
    int playerMask = 0, obstacleMask = 0;
};

// Returns false, with error filled in, only when the boot fails.
bool Build(Setup& s, std::string& error) {
    if (const Engine::Result<void> booted = LevelRun::BootHeadless(AssetsRoot(), "/tmp", 7); !booted) {
        error = booted.error();
        return false;
    }
    Engine::Log::SetEnabled(false);
    auto& world = Engine::World::Main();
    // Turns a layer number into a mask bit: number 3 would give 8. Such bits can be joined with |,
    // as the last ray in BareQueries does.
    s.playerMask = 1 << Engine::Layers::NameToLayer("Character");
    s.obstacleMask = 1 << Engine::Layers::NameToLayer("Obstacle");
    // The tree at x -13.5, z 6 has the player about 66 degrees off its forward direction. A full
    // circle keeps the angle test from ending the check before the sight ray.
    s.data->detectionAngle = 360;
    Engine::GameObject& player = world.CreateObject("Player");
    player.SetTag("Player");
    player.SetLayer(Engine::Layers::NameToLayer("Character"));
    player.transform().SetLocalPosition({0, 0, 0});
    player.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    player.AddComponent<Engine::CapsuleCollider>();
    player.AddComponent<Player::PlayerController>();
    for (int i = 0; i < kTrees; ++i) {
        // Ten columns 3 apart, centred on the player, in five rows 1.5 apart: tree 23 is in column
        // 3, row 2, at x -4.5, z 9.
        const float x = static_cast<float>(i % 10) * 3 - 13.5f;
        const float z = 6 + static_cast<float>(i / 10) * 1.5f;
        Engine::GameObject& wall = world.CreateObject("Wall");
        wall.SetLayer(Engine::Layers::NameToLayer("Obstacle"));
        // The wall fills 0.5 to 0.7 in front of its tree, on the player's side. The most slanted
        // sight line, from x 13.5, z 6, has moved 13.5 * 0.5 / 6 = 1.125 sideways at the near
        // face, inside the half width of 1.25; a narrower wall or a wider grid could let a tree
        // see the player.
        wall.transform().SetLocalPosition({x, 1, z - 0.6f});
        wall.AddComponent<Engine::BoxCollider>().SetSize({2.5f, 4, 0.2f});
        Engine::GameObject& o = world.CreateObject("Tree");
        o.transform().SetLocalPosition({x, 0, z});
        // The half turn points forward at -z, the side the wall and the player are on.
        o.transform().SetLocalRotation(Engine::Quaternion::Euler(0, 180, 0));
        auto& det = o.AddComponent<Enemy::EnemyDetection>();
        det._playerLayer = Engine::LayerMask(s.playerMask);
        det._obstacleLayer = Engine::LayerMask(s.obstacleMask);
        det._sphereCast.enabled = true;
        det._sphereCast.distance = 0.5f;  // short sweeps that stop before the wall
        det._boxCast.enabled = true;
        // With its half depth the box reaches 0.1 + 0.2 = 0.3, also short of the wall's near face
        // at 0.5.
        det._boxCast.distance = 0.2f;
        det._boxCast.halfExtents = {0.3f, 0.3f, 0.1f};
        det._rayCast.enabled = true;
        det._sceneVolumes.enabled = true;
        auto& tree = o.AddComponent<Enemy::CoverGateTree>();
        tree._data = Engine::Asset<Enemy::EnemyData>(s.data, "bench");
        s.detections.push_back(&det);
    }
    Engine::FrameLoop::Main().RunFrames(2);
    return true;
}

// What one tree's detection asks of the physics, with the same arguments.
void BareQueries(const Enemy::EnemyDetection& d, float range, std::array<Engine::Collider*, 16>& overlap,
                 std::array<Engine::RaycastHit, 8>& sphere, std::array<Engine::RaycastHit, 8>& box) {
    const Vector3 at = d.transform().position();
    const Vector3 fwd = d.transform().forward();
    const int n = Engine::Physics::OverlapSphereNonAlloc(at, range, overlap, d._playerLayer.value, Ignore::Ignore);
    // One sight ray per collider found, no longer than the distance to it, so an obstacle behind
    // the collider is not hit. From x -4.5, z 9 to the player that is about 10.06.
    for (int i = 0; i < n; ++i) {
        const Vector3 p = overlap[static_cast<std::size_t>(i)]->transform().position();
        const Vector3 to = p - at;
        benchmark::DoNotOptimize(Engine::Physics::Raycast(at, to.normalized(), to.magnitude(), d._obstacleLayer.value, Ignore::Ignore));
    }
    benchmark::DoNotOptimize(Engine::Physics::SphereCastNonAlloc(at, d._sphereCast.radius, fwd, sphere, d._sphereCast.distance,
                                                                 d._playerLayer.value, Ignore::Ignore));
    benchmark::DoNotOptimize(Engine::Physics::BoxCastNonAlloc(at, d._boxCast.halfExtents, fwd, box, d.transform().rotation(),
                                                              d._boxCast.distance, d._playerLayer.value, Ignore::Ignore));
    Engine::RaycastHit hit;
    // Both masks go into one ray, so the nearest hit decides: here the wall, not the player behind
    // it.
    benchmark::DoNotOptimize(Engine::Physics::Raycast(at, fwd, hit, d._rayCast.maxDistance,
                                                      d._playerLayer.value | d._obstacleLayer.value, Ignore::Ignore));
}

void BM_DetectionBesideBareQueries(benchmark::State& state) {
    Setup s;
    std::string error;
    if (!Build(s, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::array<Engine::Collider*, 16> overlap{};
    std::array<Engine::RaycastHit, 8> sphere{}, box{};
    // Lets storage that grows on first use reach its size before allocations are counted.
    for (int warm = 0; warm < 3; ++warm)
        for (auto* d : s.detections) benchmark::DoNotOptimize(d->DetectPlayerInRange());
    double detection = 0, bare = 0;
    long allocs = 0, passes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The counter is read on both sides of the detection loop only, so allocations in
        // BareQueries are not included.
        const long before = BenchSupport::Allocations();
        for (auto* d : s.detections) benchmark::DoNotOptimize(d->DetectPlayerInRange());
        allocs += BenchSupport::Allocations() - before;
        auto t1 = std::chrono::steady_clock::now();
        for (auto* d : s.detections) BareQueries(*d, s.data->detectionRange, overlap, sphere, box);
        auto t2 = std::chrono::steady_clock::now();
        detection += std::chrono::duration<double>(t1 - t0).count();
        bare += std::chrono::duration<double>(t2 - t1).count();
        ++passes;
    }
    // Compares summed times and gives 0 when nothing ran. BareQueries has no counterpart for the
    // volumes, so their cost counts wholly on the detection side.
    state.counters["ratio"] = bare > 0 ? detection / bare : 0;
    // Microseconds for one pass over all 50 trees: 0.02 s over 1,000 passes gives 20, or 0.4 per
    // tree.
    state.counters["detection_us"] = passes ? detection / passes * 1e6 : 0;
    state.counters["bare_us"] = passes ? bare / passes * 1e6 : 0;
    state.counters["allocs_per_frame"] = passes ? static_cast<double>(allocs) / passes : 0;
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_DetectionBesideBareQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
