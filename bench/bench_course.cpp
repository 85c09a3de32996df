// The course headless under its input script on the virtual clock, one core: simulated seconds per
// wall second (counter "sim_per_wall"; the goal is at least 500x real time). Each iteration boots a
// fresh engine on a temporary store and plays assets/input/course.json (with the determinism
// test's death at frame 120) to the victory popup; the run's fingerprint must equal the value
// the determinism test stores, so release computes what debug and asan compute.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/run/LevelRun.h"

namespace {

using namespace Palewick::GamePlay;

// tests/gameplay/DeterminismTest.cpp keeps the same value.
constexpr std::uint64_t kCourseFingerprint = 0x5a869820e0458deeull;

std::string AssetsRoot() {
    if (const char* a = std::getenv("PALEWICK_ASSETS")) return a;
    return std::string(PALEWICK_SOURCE_DIR) + "/assets";
}

void BM_CourseRun(benchmark::State& state) {
    namespace fs = std::filesystem;
    // A memory-backed folder when there is one: the store's fsyncs are not what this measures.
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path data = base / ("palewick-bench-course-" + std::to_string(::getpid()));
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        fs::create_directories(data);
        if (const Engine::Result<void> booted = LevelRun::BootHeadless(AssetsRoot(), data.string(), 12345); !booted) {
            state.SkipWithError(booted.error().c_str());
            return;
        }
        Engine::Log::SetEnabled(false);
        LevelRun::ChooseMode(1);
        auto script = ScriptRun::Load(AssetsRoot() + "/input/course.json");
        if (!script) {
            state.SkipWithError(script.error().c_str());
            return;
        }
        auto fingerprint = std::make_unique<RunFingerprint>();
        if (!LevelRun::LoadCourse()) {
            state.SkipWithError("the course did not load");
            return;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        auto& loop = Engine::FrameLoop::Main();
        for (int frame = 0; frame < 3000 && !Engine::Application::QuitRequested(); ++frame) {
            if (frame == 120) Engine::World::Main().FindFirstOfType<Player::PlayerController>()->TakeDamage(1000);
            loop.RunFrame();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += Engine::Time::unscaledTimeAsDouble();
        state.PauseTiming();
        if (fingerprint->Value() != kCourseFingerprint) {
            const std::string why = fmt::format("fingerprint 0x{:016x} differs from the stored 0x{:016x} ({})",
                                                fingerprint->Value(), kCourseFingerprint, fingerprint->Events());
            state.SkipWithError(why.c_str());
            return;
        }
        fingerprint.reset();
        script->reset();
        Engine::ProcessState::ResetForTests();
        state.ResumeTiming();
    }
    fs::remove_all(data);
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
    state.counters["sim_seconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CourseRun)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
