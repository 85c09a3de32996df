#pragma once
// Shared fixture: a fresh process booted through Engine::Boot on a manual engine clock, and
// helpers to build scenes and run frames.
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
#include "engine/runtime/Boot.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace TestSupport {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Start hooks a fixture adds to its libraries' (and anything they read when they run); SetUp
    // and Reboot call it after the boot, then run the table, each phase shuffled with hookSeed
    // (from the test's name unless a fixture sets it first).
    virtual void RegisterHooks(Engine::HookTable&) {}
    std::optional<std::uint32_t> hookSeed;

    // What SetUp boots; a derived fixture sets them before calling EngineTest::SetUp. The
    // libraries in chain order (by default the engine and the platform's Java classes), and the
    // persistent data folder (empty: the default path).
    Engine::LibraryChain libraries;
    std::string dataFolder;

    // A new start of the process: the process state reset, then the same boot as SetUp's (the
    // fixture's clock, which keeps its time, libraries, data folder and the app's project
    // settings) on `device` (the default profile when empty), then the start hooks. The log
    // capture and the journal are kept.
    void Reboot(std::optional<Engine::DeviceProfile> device = std::nullopt);

    // Runs frames; the loop advances the manual clock by 1/60 s each.
    void Frames(int count = 1) { Engine::FrameLoop::Main().RunFrames(count); }
    // Registers `builder` under `name`, puts the name in the build list and loads it at once.
    Engine::Scene& LoadScene(const std::string& name, Engine::SceneManager::Builder builder,
                             Engine::LoadMode mode = Engine::LoadMode::Single);
    Engine::World& world() { return Engine::World::Main(); }

    std::shared_ptr<Engine::ManualClock> clock;
    std::unique_ptr<Engine::LogCapture> log;

private:
    void BootProcess(std::optional<Engine::DeviceProfile> device);
    void RunStartHooks();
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
