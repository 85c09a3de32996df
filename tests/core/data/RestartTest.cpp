/*
 * Checks that a simulated process restart rebuilds what start-up registers and keeps what belongs
 * to the device or the disk. The fixture appends a probe library to the boot chain and adds a hook
 * of its own, and both count their runs. Each test then calls Restart() and compares names,
 * counts, paths or stored values with those from before. The probe must be in the chain before the
 * base SetUp runs, because the first start happens there.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreBoot.h"
#include "core/data/AudioData.h"
#include "engine/bridge/Bridge.h"
#include "engine/core/FrameHooks.h"
#include "engine/runtime/HookTable.h"
#include "engine/core/TypeRecord.h"
#include "engine/io/DataPath.h"
#include "engine/serial/Layers.h"
#include "engine/tween/Tween.h"
#include "tests/support/DataTestFixture.h"

using namespace Engine;
using namespace Vankit::Core;

namespace {

// The count lives outside the fixture, so the probe's hook needs no pointer to it and the count
// carries on across a restart. SetUp sets it to zero for each test.
int& LibraryHookRuns() {
    static int runs = 0;
    return runs;
}

void RegisterCountingHook(HookTable& hooks) {
    hooks.Add(HookPhase::BeforeFirstScene, "Restart.library", [] { ++LibraryHookRuns(); });
}

// The core's chain plus a library with a start hook, and a fixture start hook of its own.
class RestartTest : public DataTests::DataStoreTest {
protected:
    void SetUp() override {
        LibraryHookRuns() = 0;
        libraries = Vankit::Core::BootChain();
        libraries.push_back({"restart_probe", nullptr, nullptr, &RegisterCountingHook});
        DataStoreTest::SetUp();
    }
    void RegisterHooks(HookTable& hooks) override {
        // Capturing `this` is enough here: the fixture object outlives the restart, so its count
        // goes from 1 to 2.
        hooks.Add(HookPhase::CodeLoaded, "Restart.fixture", [this] { ++fixtureHookRuns; });
    }
    int fixtureHookRuns = 0;
};

TEST_F(RestartTest, ARestartBringsBackTheFrameHooksTypesBridgeClassesAndStartHooks) {
    const auto frameHooks = FrameHooks::Main().HookNames();
    const auto types = TypeRegistry::Main().Names();
    const auto classes = Bridge::Registry().Names();
    // Without these checks, lists that were empty both before and after the restart would compare
    // equal and prove nothing.
    ASSERT_FALSE(frameHooks.empty());
    ASSERT_NE(TypeRegistry::Main().Find("Animator"), nullptr);
    ASSERT_NE(TypeRegistry::Main().Find("DataMonitor"), nullptr);
    ASSERT_TRUE(Bridge::Registry().Contains("engine.android.Player"));
    EXPECT_EQ(LibraryHookRuns(), 1);
    EXPECT_EQ(fixtureHookRuns, 1);
    const std::string layer = Layers::LayerToName(8);
    ASSERT_FALSE(layer.empty()) << "the project settings name layer 8";

    Restart();
    EXPECT_EQ(FrameHooks::Main().HookNames(), frameHooks);
    EXPECT_EQ(TypeRegistry::Main().Names(), types);
    EXPECT_EQ(Bridge::Registry().Names(), classes);
    EXPECT_EQ(LibraryHookRuns(), 2);
    EXPECT_EQ(fixtureHookRuns, 2);
    EXPECT_EQ(Layers::LayerToName(8), layer);
    EXPECT_EQ(DataPath::PersistentDataPath(), dir);
}

// The facilities work after a restart: a tween started on the new process runs on its frames.
TEST_F(RestartTest, TweensRunAfterARestart) {
    Restart();
    float value = 0;
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
    // The 40 frames must together last at least the 0.5 given as the tween's duration, or the
    // value would still be short of 1.
    Frames(40);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(RestartTest, TheDeviceIdentifierAndStoredRecordsSurviveARestart) {
    // Set before the first save, because the stored file is scrambled with this identifier;
    // reading it back below needs the same one.
    Device::MutableProfile().uniqueIdentifier = "restart-device-0001";
    FileDataHandler::Instance().Setup("main", dir, false, DataSaveType::File);
    Data<AudioData>::Instance().SetMasterVolume(0.25f);

    Restart();
    EXPECT_EQ(Device::Profile().uniqueIdentifier, "restart-device-0001");
    FileDataHandler::Instance().Setup("main", dir, false, DataSaveType::File);
    EXPECT_EQ(Data<AudioData>::Instance().MasterVolume(), 0.25f);
}

}  // namespace
