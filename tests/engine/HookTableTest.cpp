/*
 * Checks the table of start hooks, named callbacks grouped into two phases that Run calls in a
 * fixed phase order. Most tests register hooks that append their name to a list and then compare
 * that list, so order and number of calls are checked together. Further tests cover failing and
 * duplicate hooks, the seed that shuffles the order within a phase, the process-wide reset, and
 * hooks that clear or run the table from inside a run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/HookTable.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {
using Engine::HookPhase;
using Engine::HookTable;
using Engine::LogType;

class HookTableTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base SetUp leaves a shuffle seed set, as the last fixture below confirms. It is
        // cleared here because these tests compare exact registration order.
        HookTable::SetShuffleSeed(std::nullopt);
    }
    HookTable& table = HookTable::Main();
    std::vector<std::string> calls;
    void AddNamed(HookPhase phase, const std::string& name) {
        // The name is captured by copy, since the parameter is gone when the hook runs. The
        // fixture is captured by pointer, so the hook must not run after its test has ended.
        table.Add(phase, name, [this, name] { calls.push_back(name); });
    }
};

TEST_F(HookTableTest, CodeLoadedPhaseRunsBeforeTheSceneStartPhaseEachInRegistrationOrder) {
    AddNamed(HookPhase::BeforeFirstScene, "start.a");
    AddNamed(HookPhase::CodeLoaded, "load.a");
    AddNamed(HookPhase::BeforeFirstScene, "start.b");
    AddNamed(HookPhase::CodeLoaded, "load.b");
    table.Run();
    EXPECT_EQ(calls, (std::vector<std::string>{"load.a", "load.b", "start.a", "start.b"}));
    EXPECT_EQ(table.Ran(), calls);
}

TEST_F(HookTableTest, EachHookRunsOnceAndLaterRunsCallOnlyNewHooks) {
    AddNamed(HookPhase::CodeLoaded, "one");
    table.Run();
    AddNamed(HookPhase::CodeLoaded, "two");
    table.Run();
    // Nothing new is registered before this third run, so it must call nothing.
    table.Run();
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "two"}));
}

TEST_F(HookTableTest, AFailingHookIsLoggedByNameAndTheOthersStillRun) {
    AddNamed(HookPhase::CodeLoaded, "before");
    // The exception must not leave Run: the next hook of the same phase and the whole later phase
    // still follow. The log line carries the hook's name, the exception type without its
    // namespace, and its message.
    table.Add(HookPhase::CodeLoaded, "broken", [] { throw std::runtime_error("no adapter"); });
    AddNamed(HookPhase::CodeLoaded, "after");
    AddNamed(HookPhase::BeforeFirstScene, "start");
    table.Run();
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after", "start"}));
    EXPECT_TRUE(log->Has(LogType::Error, "Start hook 'broken' failed: runtime_error: no adapter"));
}

TEST_F(HookTableTest, ADuplicateNameIsRefusedAndTheFirstStays) {
    table.Add(HookPhase::CodeLoaded, "dup", [this] { calls.push_back("first"); });
    table.Add(HookPhase::CodeLoaded, "dup", [this] { calls.push_back("second"); });
    table.Run();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(log->Has(LogType::Error, "Start hook 'dup' is already registered; the first one stays."));
    // An empty callback is refused by an exception at registration, unlike a duplicate name, which
    // is only logged.
    EXPECT_THROW(table.Add(HookPhase::CodeLoaded, "empty", {}), std::invalid_argument);
}

TEST_F(HookTableTest, AShuffleSeedPermutesEachPhaseOnItsOwnAndRepeatsForTheSameSeed) {
    for (int i = 0; i < 8; ++i) {
        AddNamed(HookPhase::CodeLoaded, "load." + std::to_string(i));
        AddNamed(HookPhase::BeforeFirstScene, "start." + std::to_string(i));
    }
    const auto plain = table.Order(HookPhase::CodeLoaded);
    // The order is worked out from the current seed on request, so a seed set after registration
    // still takes effect. The seeds are fixed, which makes the result repeatable; a change to the
    // shuffle could in principle let one of them yield the plain order.
    HookTable::SetShuffleSeed(7u);
    const auto shuffled = table.Order(HookPhase::CodeLoaded);
    EXPECT_NE(shuffled, plain);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), plain.begin()));
    EXPECT_EQ(table.Order(HookPhase::CodeLoaded), shuffled);
    HookTable::SetShuffleSeed(8u);
    EXPECT_NE(table.Order(HookPhase::CodeLoaded), shuffled);
    table.Run();
    // Every code-loaded hook still runs before every scene-start hook.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(calls[i].rfind("load.", 0), 0u) << calls[i];
    // The run uses seed 8, so positions inside each half are not fixed; only the split is, with 8
    // load hooks followed by 8 start hooks.
    for (std::size_t i = 8; i < 16; ++i) EXPECT_EQ(calls[i].rfind("start.", 0), 0u) << calls[i];
}

TEST_F(HookTableTest, AProcessResetEmptiesTheTableAndClearsTheSeed) {
    AddNamed(HookPhase::CodeLoaded, "gone");
    HookTable::SetShuffleSeed(3u);
    // The reset drops both hooks and seed, so neither carries over from one test to the next.
    Engine::ProcessState::ResetForTests();
    EXPECT_TRUE(table.Order(HookPhase::CodeLoaded).empty());
    EXPECT_FALSE(HookTable::ShuffleSeed().has_value());
}

// The fixture itself runs what a derived fixture registers, before the test body.
class FixtureHooksTest : public TestSupport::EngineTest {
protected:
    // Called by the base SetUp, which then runs the table. The hook may set the member because the
    // fixture object is fully constructed by that time.
    void RegisterHooks(HookTable& hooks) override {
        hooks.Add(HookPhase::BeforeFirstScene, "fixture.start", [this] { started = true; });
    }
    bool started = false;
};

TEST_F(FixtureHooksTest, TheEngineFixtureRunsTheRegisteredHooksInSetUp) {
    EXPECT_TRUE(started);
    EXPECT_TRUE(HookTable::ShuffleSeed().has_value());
}

}  // namespace

namespace {
TEST_F(HookTableTest, AHookThatClearsOrRunsTheTableEndsTheRunSafely) {
    AddNamed(Engine::HookPhase::CodeLoaded, "a");
    // The hook empties the table that is calling it. The run has to stop there without touching
    // removed entries, so "b" is not called.
    table.Add(Engine::HookPhase::CodeLoaded, "clear", [this] { table.Clear(); });
    AddNamed(Engine::HookPhase::CodeLoaded, "b");
    table.Run();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    table.Add(Engine::HookPhase::CodeLoaded, "nested", [this] {
        AddNamed(Engine::HookPhase::CodeLoaded, "added");
        // The inner run must not start "nested" again, which would recurse without end, and
        // "added" must run once although two runs are active. "a" in the expected list is left
        // from the first run, since clearing the table does not touch the recorded calls.
        table.Run();
    });
    table.Run();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "added"}));
}
}  // namespace
