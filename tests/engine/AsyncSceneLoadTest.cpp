/*
 * Checks when asynchronous scene loads and unloads make progress, activate, fail and report
 * completion, frame by frame. The fixture opens a scene "First" and registers builders for
 * "Second", which works, and "Broken", which throws. Step components write their lifecycle calls
 * to the shared Journal with the frame number, so a test can pin both the order of teardown and
 * creation and the frame they happen in. SetUp runs no frames, which is why the expected frame
 * numbers equal the frames run by each test.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/routine/Waits.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using TestSupport::Journal;

namespace {

// Notes "<object>.<step>@<frame>" in the journal.
struct Step : Component {
    void Note(const char* step) {
        Journal().push_back(name() + "." + step + "@" + std::to_string(Time::frameCount()));
    }
    void OnCreate() override { Note("OnCreate"); }
    void OnDestroyed() override { Note("OnDestroyed"); }
};

// Captures the name by value because the builder is kept and called after this function has
// returned. A scene built by it holds exactly one object, the count the refused-build test
// expects.
SceneManager::Builder OneObject(std::string objectName) {
    return [objectName](Scene& s) { s.CreateObject(objectName).AddComponent<Step>(); };
}

// The operation is taken by value so that the coroutine frame keeps its own copy across the wait;
// one caller passes a temporary. The vector is held by pointer and has to outlive the routine.
Routine AwaitLoad(AsyncOperation op, std::vector<std::string>* out) {
    co_await op;
    out->push_back("resumed@" + std::to_string(Time::frameCount()) + (op.isDone() ? " done" : " running"));
}

class AsyncSceneLoadTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& sm = SceneManager::Main();
        // The position in this list is the build index: "Second" is 1, and 7 lies outside it.
        sm.SetBuildList({"First", "Second", "Broken"});
        sm.RegisterBuilder("Second", OneObject("B"));
        // Throws after creating an object, so the failure leaves a half-built scene to be
        // discarded.
        sm.RegisterBuilder("Broken", [](Scene& s) {
            s.CreateObject("Half");
            throw std::runtime_error("no terrain");
        });
        LoadScene("First", OneObject("A"));
        // Drops what "First" noted while loading, so a test sees just the steps it causes.
        Journal().clear();
    }
    SceneManager& sm() { return SceneManager::Main(); }
};

TEST_F(AsyncSceneLoadTest, ProgressRunsOverTwoFramesThenActivatesWithSingleTeardown) {
    AsyncOperation op = sm().LoadSceneAsync("Second");
    ASSERT_TRUE(op);
    EXPECT_EQ(op.progress(), 0.0f);
    struct Row {
        float progress;
        bool done;
        bool secondLoaded;
    };
    // One row for each frame: 0.5 after the first, 0.9 when the scene is ready, and 1 once it is
    // active. Until activation the world does not list the new scene.
    const std::vector<Row> rows = {{0.5f, false, false}, {0.9f, false, false}, {1.0f, true, true}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Frames(1);
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_FLOAT_EQ(op.progress(), rows[i].progress);
        EXPECT_EQ(op.isDone(), rows[i].done);
        EXPECT_EQ(world().FindScene("Second") != nullptr, rows[i].secondLoaded);
    }
    EXPECT_EQ(world().ActiveScene()->name(), "Second");
    EXPECT_EQ(world().FindScene("First"), nullptr);
    // The replaced scene is gone before the new scene's first OnCreate, both in phase 4 of frame 3.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnDestroyed@3", "B.OnCreate@3"}));
    EXPECT_FALSE(op.failed());
    // The manager has let go of the finished operation, while the test's handle still answers for
    // progress and failure.
    EXPECT_EQ(sm().AsyncOperationCount(), 0u);
}

TEST_F(AsyncSceneLoadTest, HeldAtNinetyUntilAllowedThenActivatesInTheNextFramesPhaseFour) {
    AsyncOperation op = sm().LoadSceneAsync(1, LoadMode::Additive);
    ASSERT_TRUE(op);
    op.SetAllowSceneActivation(false);
    // Far more than the three frames a load needs, so the wait at 0.9 comes from the permission
    // and not from work still to do.
    Frames(30);
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(world().FindScene("Second"), nullptr);
    EXPECT_TRUE(Journal().empty()) << "the held scene's objects got lifecycle steps";

    int completions = 0;
    AsyncOperation seen;
    op.completed().Add([&](AsyncOperation o) {
        ++completions;
        seen = o;
    });
    op.SetAllowSceneActivation(true);  // between frames: the next phase 4 activates
    EXPECT_FALSE(op.isDone());
    Frames(1);
    EXPECT_TRUE(op.isDone());
    // 30 frames were held, so the first frame after permission is number 31. A.OnDestroyed is
    // absent because the load is additive.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B.OnCreate@31"}));
    ASSERT_NE(world().FindScene("First"), nullptr) << "an additive load keeps the open scene";
    EXPECT_EQ(world().ActiveScene()->name(), "First");
    Frames(3);
    // The extra frames give a repeated notification the chance to show; the handler must run once,
    // with a handle equal to the caller's.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(seen == op);
}

TEST_F(AsyncSceneLoadTest, RoutineAwaitsTheOperationAndResumesInTheActivationFrame) {
    auto& host = world().CreateObject("Host").AddComponent<Step>();
    std::vector<std::string> out;
    // Additive, so that "First" stays open and the host running the routine is not torn down by
    // the load it waits for.
    AsyncOperation op = sm().LoadSceneAsync("Second", LoadMode::Additive);
    host.StartRoutine(AwaitLoad(op, &out));
    Frames(2);
    EXPECT_TRUE(out.empty());
    Frames(1);
    EXPECT_EQ(out, (std::vector<std::string>{"resumed@3 done"}));

    // An empty operation does not hold a routine.
    host.StartRoutine(AwaitLoad(AsyncOperation{}, &out));
    Frames(1);
    // The frame count was still 3 when the routine was started, so it gets past the wait in the
    // next frame and not inside StartRoutine. It notes "running" because an empty operation never
    // reports done.
    EXPECT_EQ(out.back(), "resumed@4 running");
}

TEST_F(AsyncSceneLoadTest, NamesAndIndicesOutsideTheBuildListGiveEmptyOperations) {
    EXPECT_FALSE(sm().LoadSceneAsync("Nowhere"));
    EXPECT_TRUE(log->Has(LogType::Error,
                         "Scene 'Nowhere' couldn't be loaded because it has not been added to the build list."));
    EXPECT_FALSE(sm().LoadSceneAsync(7));
    EXPECT_TRUE(log->Has(LogType::Error,
                         "Scene with build index 7 couldn't be loaded because it is not in the build list."));
    EXPECT_FALSE(sm().UnloadSceneAsync("Nowhere"));
    EXPECT_TRUE(log->Has(LogType::Error,
                         "Scene 'Nowhere' couldn't be unloaded because it has not been added to the build list."));
    // "Second" is in the build list but not open, which gives a different message from a name the
    // list does not know.
    EXPECT_FALSE(sm().UnloadSceneAsync("Second"));
    EXPECT_TRUE(log->Has(LogType::Error, "Scene 'Second' couldn't be unloaded because it is not loaded."));
    AsyncOperation none;
    EXPECT_FALSE(none.isDone());
    EXPECT_EQ(none.progress(), 0.0f);
    EXPECT_EQ(sm().AsyncOperationCount(), 0u);
}

TEST_F(AsyncSceneLoadTest, BuildFailureCompletesWithTheErrorFlagAndKeepsTheOpenScene) {
    auto& host = world().CreateObject("Host").AddComponent<Step>();
    std::vector<std::string> out;
    AsyncOperation op = sm().LoadSceneAsync("Broken");
    ASSERT_TRUE(op);
    op.SetAllowSceneActivation(false);  // a failure must not wait for permission
    host.StartRoutine(AwaitLoad(op, &out));
    int completions = 0;
    op.completed().Add([&](AsyncOperation) { ++completions; });
    // A scene is built by the second frame, so that is where the exception surfaces; there is no
    // third, activating frame.
    Frames(2);
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(op.failed());
    EXPECT_EQ(op.error(), "no terrain");
    EXPECT_EQ(completions, 1);
    // A failed operation counts as done, so the waiting routine is released in the frame of the
    // failure and has to ask failed() to tell the outcomes apart.
    EXPECT_EQ(out, (std::vector<std::string>{"resumed@2 done"}));
    EXPECT_TRUE(log->Has(LogType::Error, "Scene 'Broken' failed to build; the load was dropped."));
    EXPECT_EQ(world().ActiveScene()->name(), "First");
    EXPECT_EQ(world().FindScene("Broken"), nullptr);
}

TEST_F(AsyncSceneLoadTest, UnloadTearsTheSceneDownOnTheSecondFrame) {
    // Loads at once without running a frame, so the unload below starts from frame 0 and
    // B.OnDestroyed lands in frame 2.
    ASSERT_NE(sm().LoadNow("Second", LoadMode::Additive), nullptr);
    Journal().clear();
    std::vector<std::string> unloaded;
    sm().SceneUnloaded.Add([&](const std::string& n) { unloaded.push_back(n); });
    AsyncOperation op = sm().UnloadSceneAsync("Second");
    ASSERT_TRUE(op);
    Frames(1);
    EXPECT_FLOAT_EQ(op.progress(), 0.5f);
    EXPECT_NE(world().FindScene("Second"), nullptr);
    Frames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(op.failed());
    EXPECT_EQ(world().FindScene("Second"), nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B.OnDestroyed@2"}));
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Second"}));
}

TEST_F(AsyncSceneLoadTest, FailingBuildCheckDropsSyncAndAsyncLoadsNamingTheScene) {
    std::vector<std::string> labels;
    // The check runs after the builder, as the object count of 1 shows, and before any lifecycle
    // step, as the empty Journal shows. Its error text becomes both the log line and the
    // operation's error.
    sm().AddBuildCheck("test", [&](Scene& scene, const std::string& label) -> Result<void> {
        labels.push_back(label);
        return Error{label + ": " + std::to_string(scene.ObjectCount()) + " object(s) refused"};
    });
    EXPECT_EQ(sm().LoadNow("Second"), nullptr);
    EXPECT_TRUE(log->Has(LogType::Error, "scene 'Second': 1 object(s) refused"));
    AsyncOperation op = sm().LoadSceneAsync("Second");
    Frames(2);
    EXPECT_TRUE(op.failed());
    EXPECT_EQ(op.error(), "scene 'Second': 1 object(s) refused");
    // One call for each load, so the immediate and the asynchronous path both go through the
    // check.
    EXPECT_EQ(labels.size(), 2u);
    EXPECT_EQ(world().ActiveScene()->name(), "First");
    EXPECT_TRUE(Journal().empty());
}

}  // namespace

namespace {
// Throws something that is no std::exception from its steps.
struct Odd : Component {
    void Tick() override { throw 7; }
};

// What is not a std::exception reads the same everywhere: a build, a step, a frame hook.
TEST_F(AsyncSceneLoadTest, ANonStandardExceptionHasOneWordingEverywhere) {
    // The name has to be in the build list, or the load would give an empty operation and never
    // reach the builder.
    sm().SetBuildList({"First", "Second", "Broken", "Odd"});
    sm().RegisterBuilder("Odd", [](Scene&) { throw 3.5; });
    AsyncOperation op = sm().LoadSceneAsync("Odd");
    Frames(2);
    EXPECT_TRUE(op.failed());
    EXPECT_EQ(op.error(), "non-standard exception");
    EXPECT_EQ(log->Count(LogType::Exception, "UnknownException: non-standard exception"), 1u);

    world().CreateObject("Thrower").AddComponent<Odd>();
    const FrameHooks::HookId hook = FrameHooks::Main().AddHook(FramePhase::LateTick, "odd hook", [] { throw 'x'; });
    // Removes the lines of the failed build, so that exactly the two from the coming frame are
    // left to count.
    log->Clear();
    // Tick throws an int and the late hook a char within the same frame; the second line proves
    // that the frame carries on after the first.
    Frames(1);
    FrameHooks::Main().RemoveHook(hook);
    const auto lines = log->Lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.type, LogType::Exception);
        EXPECT_EQ(line.text, "UnknownException: non-standard exception");
    }
    // The text is the same for both, so the context is what tells the source: the object's name
    // for a component, the hook's name for a hook.
    EXPECT_EQ(lines[0].context, "Thrower");
    EXPECT_EQ(lines[1].context, "odd hook");
}
}  // namespace
