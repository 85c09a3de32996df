#pragma once
// Shared fixture: a fresh process state, a manual engine clock, and helpers to build scenes
// and run frames.
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HookTable.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace TestSupport {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The start hooks a fixture's libraries register; SetUp runs them after type registration,
    // each phase shuffled with hookSeed (from the test's name unless a fixture sets it first).
    virtual void RegisterHooks(Engine::HookTable&) {}
    std::optional<std::uint32_t> hookSeed;

    // Runs frames; the loop advances the manual clock by 1/60 s each.
    void Frames(int count = 1) { Engine::FrameLoop::Main().RunFrames(count); }
    // Registers `builder` under `name`, puts the name in the build list and loads it at once.
    Engine::Scene& LoadScene(const std::string& name, Engine::SceneManager::Builder builder,
                             Engine::LoadMode mode = Engine::LoadMode::Single);
    Engine::World& world() { return Engine::World::Main(); }

    std::shared_ptr<Engine::ManualClock> clock;
    std::unique_ptr<Engine::LogCapture> log;
};

// The repository, from this header's own path, so tests run from any folder.
inline std::string RepoRoot() {
    const std::string here = __FILE__;
    const std::size_t at = here.rfind("/tests/support/");
    return at == std::string::npos ? "." : here.substr(0, at);
}
// The game's assets folder (PALEWICK_ASSETS when set).
inline std::string AppAssetsRoot() {
    const char* assets = std::getenv("PALEWICK_ASSETS");
    return assets ? std::string(assets) : RepoRoot() + "/assets";
}
// The core tests' fixture folder (prefabs, resources, scenes), used as an assets root.
inline std::string CoreFixturesRoot() { return RepoRoot() + "/tests/core/fixtures"; }

// A journal that test components write their steps into ("Name.Step").
std::vector<std::string>& Journal();

}  // namespace TestSupport
