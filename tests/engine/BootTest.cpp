#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bridge/Bridge.h"
#include "engine/core/FrameHooks.h"
#include "engine/runtime/HookTable.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Random.h"
#include "engine/core/TypeRecord.h"
#include "engine/io/DataPath.h"
#include "engine/runtime/Boot.h"
#include "engine/time/Time.h"
#include "platform/PlatformBoot.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::BootStep;
using Engine::BootSettings;
using Engine::LibraryBoot;
using Engine::LibraryChain;

// What the fake libraries registered, in order.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

template <char L>
struct FakeLibrary {
    static void Java(Engine::JavaClassRegistry&) { Calls().push_back(std::string(1, L) + ".java"); }
    static void Types(Engine::TypeRegistry&) { Calls().push_back(std::string(1, L) + ".types"); }
    static void Hooks(Engine::HookTable& hooks) {
        Calls().push_back(std::string(1, L) + ".hooks");
        hooks.Add(Engine::HookPhase::CodeLoaded, std::string(1, L) + ".start", [] {});
    }
    static LibraryBoot Entry(std::string_view name) { return {name, &Java, &Types, &Hooks}; }
};

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class BootTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::ProcessState::ResetForTests();
        Calls().clear();
        folder = std::filesystem::temp_directory_path() / ("palewick-boot-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        EngineTest::TearDown();
    }
    BootSettings Settings() const {
        BootSettings settings;
        settings.clock = clock;
        settings.projectSettingsFile = TestSupport::AppAssetsRoot() + "/ProjectSettings.json";
        return settings;
    }
    std::filesystem::path folder;
};

TEST_F(BootTest, TheEngineFacilitiesComeFirstThenEachLibraryInChainOrder) {
    LibraryChain chain = Platform::BootChain();
    chain.push_back(FakeLibrary<'a'>::Entry("a"));
    chain.push_back({"b", nullptr, &FakeLibrary<'b'>::Types, nullptr});
    chain.push_back(FakeLibrary<'c'>::Entry("c"));
    ASSERT_TRUE(Engine::Boot(Settings(), chain));

    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.java", "a.types", "a.hooks", "b.types", "c.java", "c.types",
                                                 "c.hooks"}));
    EXPECT_EQ(Engine::HookTable::Main().Order(Engine::HookPhase::CodeLoaded),
              (std::vector<std::string>{"a.start", "c.start"}))
        << "registered, not run";
    EXPECT_TRUE(Engine::HookTable::Main().Ran().empty());
    // The facilities' frame hooks, then the bridge's Java thread that the platform attaches.
    const auto hooks = Engine::FrameHooks::Main().HookNames();
    for (const char* name : {"WebRequests", "Tweens", "Audio", "Animators", "Input", "Physics"})
        EXPECT_TRUE(Contains(hooks, name)) << name;
    ASSERT_FALSE(hooks.empty());
    EXPECT_EQ(hooks.back(), "Engine.Bridge.JavaThread");
    EXPECT_NE(Engine::TypeRegistry::Main().Find("Animator"), nullptr) << "the engine's own types";
    EXPECT_TRUE(Engine::Bridge::Registry().Contains("engine.android.Player"));
}

TEST_F(BootTest, AChainWithoutANameOrWithANameTwiceTouchesNothing) {
    struct Case {
        const char* label;
        LibraryChain chain;
        const char* message;
    };
    const Case cases[] = {
        {"twice", {FakeLibrary<'a'>::Entry("a"), FakeLibrary<'b'>::Entry("a")},
         "Library 'a' is named twice in the boot chain"},
        {"unnamed", {FakeLibrary<'a'>::Entry("a"), FakeLibrary<'b'>::Entry("")}, "A library in the boot chain has no name"},
    };
    for (const Case& c : cases) {
        Engine::ProcessState::ResetForTests();
        Calls().clear();
        const Engine::Clock* before = &Engine::EngineClock();
        BootSettings settings = Settings();
        settings.dataFolder = folder.string();
        const auto failed = Engine::Boot(settings, c.chain);
        ASSERT_FALSE(failed) << c.label;
        EXPECT_EQ(Engine::FailedStep(failed), BootStep::Chain) << c.label;
        EXPECT_EQ(failed.error(), c.message) << c.label;
        EXPECT_TRUE(Calls().empty()) << c.label;
        EXPECT_EQ(&Engine::EngineClock(), before) << c.label;
        EXPECT_TRUE(Engine::FrameHooks::Main().HookNames().empty()) << c.label;
        EXPECT_FALSE(std::filesystem::exists(folder)) << c.label;
    }
}

TEST_F(BootTest, BadProjectSettingsStopTheBootBeforeTheDataFolderIsTouched) {
    BootSettings settings = Settings();
    settings.projectSettingsFile = (folder.parent_path() / "no-such-settings.json").string();
    settings.projectSettingsLabel = "ProjectSettings.json";
    settings.dataFolder = folder.string();
    const auto failed = Engine::Boot(settings, {FakeLibrary<'a'>::Entry("a")});
    ASSERT_FALSE(failed);
    EXPECT_EQ(Engine::FailedStep(failed), BootStep::ProjectSettings);
    EXPECT_EQ(failed.error(), "ProjectSettings.json: no such file");
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Engine::FrameHooks::Main().HookNames().empty());
}

TEST_F(BootTest, TheDataFolderIsMadeAndUsedInItsCanonicalForm) {
    BootSettings settings = Settings();
    settings.dataFolder = (folder / "." / "data" / ".." / "data").string();
    ASSERT_TRUE(Engine::Boot(settings, {}));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "data"));
    EXPECT_EQ(Engine::DataPath::PersistentDataPath(), std::filesystem::canonical(folder / "data").string());
}

TEST_F(BootTest, ADataFolderThatCannotBeMadeIsAnErrorNamingIt) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "file") << "x";
    BootSettings settings = Settings();
    settings.dataFolder = (folder / "file" / "data").string();
    const auto failed = Engine::Boot(settings, {FakeLibrary<'a'>::Entry("a")});
    ASSERT_FALSE(failed);
    EXPECT_EQ(Engine::FailedStep(failed), BootStep::DataFolder);
    EXPECT_EQ(failed.error(), "Data folder '" + settings.dataFolder + "' could not be made: Not a directory");
    EXPECT_TRUE(Calls().empty());
}

TEST_F(BootTest, WithoutAClockTheBootMakesOneWithTheDevicesOffset) {
    Engine::DeviceProfile device;
    device.utcOffsetMinutes = 120;
    device.model = "Offset Phone";
    const Engine::UtcTime start = Engine::ManualClock::DefaultStart() + std::chrono::hours(5);

    BootSettings settings = Settings();
    settings.clock = nullptr;
    settings.device = device;
    settings.clockStart = start;
    ASSERT_TRUE(Engine::Boot(settings, {}));
    EXPECT_EQ(Engine::Device::Profile().model, "Offset Phone");
    EXPECT_FALSE(Engine::EngineClock().IsReal());
    EXPECT_EQ(Engine::EngineClock().UtcNow(), start);
    EXPECT_EQ(Engine::EngineClock().LocalOffsetMinutes(), 120);

    Engine::ProcessState::ResetForTests();
    settings.realtime = true;
    ASSERT_TRUE(Engine::Boot(settings, {}));
    EXPECT_TRUE(Engine::EngineClock().IsReal());
    EXPECT_EQ(Engine::EngineClock().LocalOffsetMinutes(), 120);

    Engine::ProcessState::ResetForTests();
    settings.clock = clock;
    ASSERT_TRUE(Engine::Boot(settings, {}));
    EXPECT_EQ(&Engine::EngineClock(), clock.get()) << "a given clock wins";
}

TEST_F(BootTest, TheSeedsReachTheRandomSourceAndTheHookTable) {
    BootSettings settings = Settings();
    settings.randomSeed = 77u;
    settings.hookShuffleSeed = 5u;
    ASSERT_TRUE(Engine::Boot(settings, {}));
    Engine::Random expected(77u);
    EXPECT_EQ(Engine::GlobalRandom().NextUInt(), expected.NextUInt());
    EXPECT_EQ(Engine::HookTable::ShuffleSeed(), 5u);
}

TEST_F(BootTest, ASecondBootNeedsAResetAndAFailedBootMayBeTriedAgain) {
    BootSettings settings = Settings();
    settings.projectSettingsFile = (folder / "missing.json").string();
    ASSERT_FALSE(Engine::Boot(settings, {FakeLibrary<'a'>::Entry("a")}));
    ASSERT_TRUE(Engine::Boot(Settings(), {FakeLibrary<'a'>::Entry("a")})) << "a failed boot may be retried";
    clock->Advance(3);
    Calls().clear();

    const auto again = Engine::Boot(Settings(), {FakeLibrary<'a'>::Entry("a")});
    ASSERT_FALSE(again);
    EXPECT_EQ(Engine::FailedStep(again), BootStep::AlreadyBooted);
    EXPECT_EQ(again.error(), "The process is booted already; a new boot needs a process reset");
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Engine::Time::realtimeSinceStartup(), 3.0) << "the clock's time was not restarted";

    Engine::ProcessState::ResetForTests();
    EXPECT_TRUE(Engine::Boot(Settings(), {FakeLibrary<'a'>::Entry("a")}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.java", "a.types", "a.hooks"}));
}

// A reset clears what the boot registered; the same boot brings all of it back.
TEST_F(BootTest, BootingAgainAfterAResetRegistersTheSameAgain) {
    LibraryChain chain = Platform::BootChain();
    chain.push_back(FakeLibrary<'a'>::Entry("a"));
    ASSERT_TRUE(Engine::Boot(Settings(), chain));
    const auto frameHooks = Engine::FrameHooks::Main().HookNames();
    const auto types = Engine::TypeRegistry::Main().Names();
    const auto classes = Engine::Bridge::Registry().Names();
    const auto startHooks = Engine::HookTable::Main().Order(Engine::HookPhase::CodeLoaded);

    Engine::ProcessState::ResetForTests();
    EXPECT_TRUE(Engine::FrameHooks::Main().HookNames().empty());
    EXPECT_TRUE(Engine::TypeRegistry::Main().Names().empty());
    EXPECT_TRUE(Engine::Bridge::Registry().Names().empty());

    ASSERT_TRUE(Engine::Boot(Settings(), chain));
    EXPECT_EQ(Engine::FrameHooks::Main().HookNames(), frameHooks);
    EXPECT_EQ(Engine::TypeRegistry::Main().Names(), types);
    EXPECT_EQ(Engine::Bridge::Registry().Names(), classes);
    EXPECT_EQ(Engine::HookTable::Main().Order(Engine::HookPhase::CodeLoaded), startHooks);
}

}  // namespace
