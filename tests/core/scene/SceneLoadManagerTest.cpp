/*
 * Runs scene loads frame by frame through the manager and the transition screen, and checks the
 * order of hooks, scene creation, delays and screen states. Markers in the scenes and hooks set by
 * the tests write to one shared journal, so a single list shows what ran and in which order. The
 * fixture fills the build list, then a test calls Boot to load SPL, which creates the manager and,
 * on request, the screen. Code that uses either of them must come after that call. Waits are
 * counted in frames, 60 to the second, with a small tolerance where the exact frame may shift.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/scene/LoadingTransitionManager.h"
#include "core/scene/SceneLoadManager.h"
#include "core/scene/SceneRegistration.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace Vankit::SceneSystem;
using Engine::LoadMode;
using Engine::LogType;
using TestSupport::Journal;

namespace {

std::string FixtureRoot() { return TestSupport::CoreFixturesRoot(); }
std::string AssetsRoot() { return TestSupport::AppAssetsRoot(); }

// Notes "<object>.Create" when its scene is created.
struct SceneMarker : Engine::Component {
    static constexpr const char* kTypeName = "SceneMarker";
    void OnCreate() override { Journal().push_back(gameObject().name() + ".Create"); }
};

// A scene of one marker object named after the scene.
Engine::SceneManager::Builder MarkerScene(std::string name) {
    // The name is captured by value because the builder runs later, when the scene is loaded, and
    // by then the argument is gone.
    return [name](Engine::Scene& s) { s.CreateObject(name).AddComponent<SceneMarker>(); };
}

// A fixture scene file (tests/core/fixtures/scenes/<file>.json) read with `assetsRoot` as the
// assets folder, so a fixture scene can hold the game's own prefabs.
Engine::SceneManager::Builder FileScene(std::string file, std::string assetsRoot) {
    return [file, assetsRoot](Engine::Scene& s) {
        // The assets folder is switched when the scene is built, not when the builder is
        // registered, and it stays switched afterwards.
        Engine::Resources::SetAssetsRoot(assetsRoot);
        std::ifstream in(FixtureRoot() + "/scenes/" + file + ".json");
        std::stringstream text;
        text << in.rdbuf();
        // A builder returns nothing, so a refused scene text is passed on as an exception carrying
        // the loader's error.
        if (const auto loaded = Engine::SceneFile::LoadText(s, text.str(), "scenes/" + file + ".json"); !loaded)
            throw Engine::SceneFileError(loaded.error());
    };
}

// The full log line as the manager writes it: "Info" and "x" give "[SceneLoadManager] [Info] x".
// Tests compare whole lines, so a change of prefix breaks them all here.
std::string Channel(const std::string& level, const std::string& message) {
    return "[SceneLoadManager] [" + level + "] " + message;
}

// Build list SPL, HomeScene, GamePlayScene, Level_1, Level_10, Extra (one marker object each) and
// the broken scene file; SPL comes from Boot.
class SceneLoadTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Vankit::SceneSystem::RegisterTypes(Engine::TypeRegistry::Main());
        Engine::Resources::SetAssetsRoot(FixtureRoot());
        auto& sm = Engine::SceneManager::Main();
        // The order is the build index: SPL is 0, GamePlayScene 2, Level_1 3, Level_10 4 and the
        // last entry 6. The index tests use these numbers, so a new scene belongs at the end, and
        // the expected total of 7 changes with it.
        sm.SetBuildList({"SPL", "HomeScene", "GamePlayScene", "Level_1", "Level_10", "Extra",
                         "SceneTests_BrokenTransition"});
        // SPL gets no builder here, since Boot chooses between its two forms.
        for (const char* name : {"HomeScene", "GamePlayScene", "Level_1", "Level_10", "Extra"})
            sm.RegisterBuilder(name, MarkerScene(name));
        sm.RegisterBuilder("SceneTests_BrokenTransition", FileScene("SceneTests_BrokenTransition", FixtureRoot()));
    }

    // SPL with the manager on an object kept across loads; with `withScreen`, the scene file
    // that also holds the game's transition screen prefab.
    SceneLoadManager& Boot(bool withScreen = false) {
        auto& sm = Engine::SceneManager::Main();
        if (withScreen) {
            sm.RegisterBuilder("SPL", FileScene("SceneTests_Boot", AssetsRoot()));
        } else {
            sm.RegisterBuilder("SPL", [](Engine::Scene& s) {
                auto& loader = s.CreateObject("SceneLoader");
                loader.AddComponent<SceneLoadManager>();
                // A Single load removes the old scene's objects; without this the manager would go
                // with SPL in the middle of its own load.
                s.KeepAcrossLoads(loader);
                s.CreateObject("Splash").AddComponent<SceneMarker>();
            });
        }
        // Throws instead of using ASSERT_TRUE, because a fatal gtest assertion only compiles in a
        // function that returns void.
        if (!sm.LoadNow("SPL")) throw std::runtime_error("SPL did not load");
        // Building the plain SPL notes "Splash.Create". Clearing the journal lets a test compare
        // it from empty.
        Journal().clear();
        return *SceneLoadManager::Instance();
    }
    // Needs Boot(true): after a plain Boot there is no screen instance to dereference.
    LoadingTransitionManager& Screen() { return *LoadingTransitionManager::Instance(); }
    std::string ScreenState() { return Screen().animator->GetCurrentAnimatorStateInfo().name; }

    // Runs frames until `done` holds; the number of frames it took, or -1 after `limit` frames.
    int FramesUntil(const std::function<bool()>& done, int limit = 600) {
        // A frame runs before the first check, so a condition that already holds gives 1, not 0.
        // Callers can therefore treat any result above 0 as success. The default limit of 600
        // frames is ten seconds.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }
    static std::string Active() { return SceneLoadManager::GetCurrentSceneName(); }
    static bool IsActive(const std::string& name) { return Active() == name; }

    // Notes the hooks' runs in the journal.
    static void SetHooks() {
        SceneLoadManager::callbackBeforeActiveSceneDontReset = [] { Journal().push_back("before.keep"); };
        SceneLoadManager::callbackBeforeActiveScene = [] { Journal().push_back("before.once"); };
        SceneLoadManager::callbackAfterActiveSceneDontReset = [] { Journal().push_back("after.keep"); };
        SceneLoadManager::callbackAfterActiveScene = [] { Journal().push_back("after.once"); };
    }
};

using Strings = std::vector<std::string>;

// ---- activation condition, hooks, end delay ----

TEST_F(SceneLoadTest, PreparedLoadHoldsAtNinetyPercentUntilSetActiveSceneThenRunsTheHooksAroundTheSwitch) {
    SceneLoadManager& manager = Boot();
    SetHooks();
    // The arguments are the activation condition, the load mode, whether the transition screen
    // covers the load, and the delay in seconds before the after-hooks.
    manager.LoadSceneHome(false, LoadMode::Single, false, 1.8f);
    EXPECT_TRUE(log->Has(LogType::Log, Channel("Info", "Scene HomeScene is loading...")));
    Frames(30);
    auto entry = manager.GetSceneInfo("HomeScene");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->loadingOperation);
    // Progress stops at 0.9 while activation is not allowed; the remaining tenth belongs to the
    // switch itself.
    EXPECT_FLOAT_EQ(entry->loadingOperation.progress(), 0.9f);
    EXPECT_FALSE(entry->loadingOperation.allowSceneActivation());
    EXPECT_TRUE(IsActive("SPL"));
    EXPECT_TRUE(Journal().empty()) << "a load with condition false runs no hook";

    manager.SetActiveScene("SceneHome");  // not a substring of "HomeScene": nothing
    // "Home" is part of "HomeScene", so it finds the entry. The before-hooks run inside this call,
    // which is why the journal is compared without running a frame first.
    manager.SetActiveScene("Home");
    EXPECT_EQ(Journal(), (Strings{"before.keep", "before.once"}));
    EXPECT_TRUE(FramesUntil([] { return IsActive("HomeScene"); }, 3) > 0);
    EXPECT_EQ(Journal(), (Strings{"before.keep", "before.once", "HomeScene.Create"}));

    // The after-hooks run 1.8 s of real time after the switch; then the entry is gone.
    Frames(107);
    EXPECT_EQ(Journal().size(), 3u);
    Frames(2);
    EXPECT_EQ(Journal(), (Strings{"before.keep", "before.once", "HomeScene.Create", "after.keep", "after.once"}));
    EXPECT_TRUE(manager.listSceneInfo.empty());

    // The one-shot hooks are gone; the kept ones run on the next switch.
    manager.LoadSceneGamePlay(true, LoadMode::Single, false, 0.1f);
    // The hooks are not set again. The journal still holds the five notes from above, and this
    // switch adds three, so a size of 8 ends the wait and the new notes start at index 5.
    FramesUntil([] { return Journal().size() == 8; }, 60);
    EXPECT_EQ(Strings(Journal().begin() + 5, Journal().end()),
              (Strings{"before.keep", "GamePlayScene.Create", "after.keep"}));
}

TEST_F(SceneLoadTest, SetActiveSceneWithoutEntryRunsNothingAndAConditionTrueKillsEveryTween) {
    SceneLoadManager& manager = Boot();
    SetHooks();
    float value = 0;
    // The tween lasts five seconds and no frame runs in this test, so a count of 0 later can only
    // mean that it was killed.
    Engine::Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 5.0f);
    // With no entry to match, the call must leave hooks and tweens alone and must not create an
    // entry, unlike SetConditionActiveScene below.
    manager.SetActiveScene("HomeScene");
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(manager.listSceneInfo.empty());
    EXPECT_EQ(Engine::Tweens::Count(), 1u);

    // Without an entry a condition sets up a prepared entry; true runs the before-step at once.
    manager.SetConditionActiveScene("Extra", true);
    EXPECT_EQ(Journal(), (Strings{"before.keep", "before.once"}));
    EXPECT_EQ(Engine::Tweens::Count(), 0u);
    auto entry = manager.GetSceneInfo("Extra");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->conditionActiveScene);
    ASSERT_TRUE(entry->callbackEndLoadScene);
    // No load is running, so nothing would call the entry's end callback. Calling it by hand shows
    // that it is what runs the after-hooks.
    entry->callbackEndLoadScene();
    EXPECT_EQ(Journal(), (Strings{"before.keep", "before.once", "after.keep", "after.once"}));
    EXPECT_FALSE(entry->loadingOperation);
}

// One end delay as passed to the load, next to the manager's own delay, with the wait that must
// result.
struct DelayCase {
    float given;
    float managerDelay;
    int expectedFrames;  // from the switch to the after-hook
};
// gtest finds this overload by argument type and uses it to print the parameter in readable form
// instead of as raw bytes.
void PrintTo(const DelayCase& c, std::ostream* os) { *os << "delay " << c.given << ", manager " << c.managerDelay; }
class SceneLoadDelayTest : public SceneLoadTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(SceneLoadDelayTest, EndDelayOfZeroOrLessIsTheManagersDelay) {
    const DelayCase& c = GetParam();
    SceneLoadManager& manager = Boot();
    manager.SetDelayTimeCallbackEndLoadScene(c.managerDelay);
    SceneLoadManager::callbackAfterActiveScene = [] { Journal().push_back("after"); };
    manager.LoadSceneGamePlay(true, LoadMode::Single, false, c.given);
    // The count below must start at the switch, so the frames spent loading are used up here
    // first.
    ASSERT_GT(FramesUntil([] { return IsActive("GamePlayScene"); }), 0);
    const int frames = FramesUntil([] { return !Journal().empty() && Journal().back() == "after"; });
    EXPECT_NEAR(frames, c.expectedFrames, 1);
}

// 0 and -1 fall back to the manager's delay: 0.5 s is 30 frames and 1.0 s is 60. A given 0.25 s
// wins over the manager's 3 s and takes 15 frames.
INSTANTIATE_TEST_SUITE_P(Delays, SceneLoadDelayTest,
                         ::testing::Values(DelayCase{0, 0.5f, 30}, DelayCase{-1, 1.0f, 60}, DelayCase{0.25f, 3.0f, 15}));

// ---- covered loads ----

class SceneLoadCoveredTest : public SceneLoadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SceneLoadCoveredTest, CoveredLoadAlwaysSwitchesWithOrWithoutATransitionScreen) {
    const bool withScreen = GetParam();
    SceneLoadManager& manager = Boot(withScreen);
    EXPECT_EQ(LoadingTransitionManager::IsInstanceValid(), withScreen);
    // The condition is false, yet nobody calls SetActiveScene afterwards: a covered load has to
    // switch by itself, or the player would stay behind the screen.
    manager.LoadSceneGamePlay(false, LoadMode::Single, true, 0.5f);
    // Without a screen the load starts at once, as an uncovered load with condition true.
    EXPECT_EQ(manager.GetSceneInfo("GamePlayScene") != nullptr, !withScreen);
    EXPECT_GT(FramesUntil([] { return IsActive("GamePlayScene"); }), 0);
    EXPECT_GT(FramesUntil([&] { return manager.listSceneInfo.empty(); }), 0);
}

INSTANTIATE_TEST_SUITE_P(Screen, SceneLoadCoveredTest, ::testing::Bool());

TEST_F(SceneLoadTest, CoveredLoadCurrentSceneReloadsItBehindTheScreen) {
    SceneLoadManager& manager = Boot(true);
    manager.LoadSceneHome(true, LoadMode::Single, false, 0.1f);
    ASSERT_GT(FramesUntil([] { return IsActive("HomeScene"); }), 0);
    // The entry outlives the switch by the end delay. Waiting for it to go ensures that the reload
    // below starts with no entry of the same name to match.
    ASSERT_GT(FramesUntil([&] { return manager.listSceneInfo.empty(); }), 0);
    Journal().clear();

    manager.LoadCurrentScene(true, LoadMode::Single, true, 0.1f);
    EXPECT_EQ(ScreenState(), "LoadingTransitionInType2");
    ASSERT_GT(FramesUntil([] { return !Journal().empty(); }), 0);
    // No hooks are set here, so the only note is the marker's. Its return after the journal was
    // cleared proves that the scene was built again and not just kept.
    EXPECT_EQ(Journal(), (Strings{"HomeScene.Create"}));
    EXPECT_TRUE(IsActive("HomeScene"));
    EXPECT_GT(FramesUntil([&] { return ScreenState() == "LoadingTransitionIdle"; }), 0);
}

// The settings popup's home button: the game's transition screen prefab kept across loads with
// the manager, in a scene file as SPL holds them.
TEST_F(SceneLoadTest, CoveredLoadEndToEndFromTheOldSceneThroughInAndOutToIdle) {
    SceneLoadManager& manager = Boot(true);
    SetHooks();
    LoadingTransitionManager& screen = Screen();
    // These references are held across the scene switch. That works because the screen and its
    // children are kept with the manager while the old scene is removed.
    Engine::Image& fill = *screen.fillProgressImage;
    Engine::Text& percent = *screen.percentTxt;
    Engine::Text& version = *screen.versionTxt;
    EXPECT_EQ(ScreenState(), "LoadingTransitionIdle");
    EXPECT_EQ(manager.transitionType, TransitionType::FadeProgress);
    EXPECT_EQ(screen.sizeFill, Engine::Vector2(800, 40));

    manager.LoadSceneHome(true, LoadMode::Single, true, 1.8f);
    EXPECT_EQ(ScreenState(), "LoadingTransitionInType2");
    EXPECT_EQ(screen.currentTransitionTypeRunning, TransitionType::FadeProgress);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0);
    // The bar is reset to no width at its normal height, against the full 800 by 40 in sizeFill,
    // so it grows from empty.
    EXPECT_EQ(fill.gameObject().GetComponent<Engine::RectTransform>()->sizeDelta(), Engine::Vector2(0, 40));
    EXPECT_TRUE(version.gameObject().activeSelf());
    EXPECT_EQ(version.text, screen.Version());
    EXPECT_EQ(manager.GetSceneInfo("HomeScene"), nullptr) << "the load waits for the in-animation";

    // In-animation (0.5 s) over the old scene; at its end the before-hooks run and the load starts.
    const int in = FramesUntil([&] { return manager.GetSceneInfo("HomeScene") != nullptr; });
    EXPECT_NEAR(in, 30, 1);
    EXPECT_EQ(Journal(), (Strings{"before.keep", "before.once"}));
    EXPECT_TRUE(IsActive("SPL"));

    // The bar follows the progress; the switch comes at 0.9.
    std::vector<std::string> shown;
    // The text is collected on each frame because "90%" may show for one frame only; a check after
    // the switch could miss it.
    const int load = FramesUntil([&] {
        shown.push_back(percent.text);
        return IsActive("HomeScene");
    });
    EXPECT_GT(load, 0);
    EXPECT_LE(load, 4);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "90%"), shown.end());
    EXPECT_EQ(Journal().back(), "HomeScene.Create");
    EXPECT_EQ(Engine::World::Main().FindObject("Splash"), nullptr) << "the old scene is gone";
    EXPECT_TRUE(screen.alive()) << "kept across the load";

    // Once the new scene is active: 100 %, then 1.8 s of real time, the after-hooks, the out-state.
    Frames(3);
    EXPECT_EQ(percent.text, "100%");
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1);
    // The full bar does not end the cover: the screen stays in its in-state until the end delay is
    // over.
    EXPECT_EQ(ScreenState(), "LoadingTransitionInType2");
    const int wait = FramesUntil([&] { return ScreenState() == "LoadingTransitionOutType2"; });
    // The three frames run above already count towards the delay, so they are added back: 1.8 s is
    // 108 frames.
    EXPECT_NEAR(wait + 3, 108, 2);
    EXPECT_EQ(Journal(), (Strings{"before.keep", "before.once", "HomeScene.Create", "after.keep", "after.once"}));
    EXPECT_FALSE(version.gameObject().activeSelf());
    EXPECT_TRUE(manager.listSceneInfo.empty());

    // Out-animation (0.5 s), then idle.
    const int out = FramesUntil([&] { return ScreenState() == "LoadingTransitionIdle"; });
    EXPECT_NEAR(out, 30, 1);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1);
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

// ---- entries ----

TEST_F(SceneLoadTest, EntriesMatchByNameAsSubstringFirstFromTheFrontRemovedFromTheBack) {
    SceneLoadManager& manager = Boot();
    // Setting a condition is used here just to create entries without starting a load.
    manager.SetConditionActiveScene("Level_10", false);
    manager.SetConditionActiveScene("Level_1", false);  // matches the entry of Level_10
    ASSERT_EQ(manager.listSceneInfo.size(), 1u);
    manager.SetConditionActiveScene("Extra", false);
    // "Level_2" is not part of "Level_10" or "Extra", so it gets its own entry. The list is now
    // Level_10, Extra, Level_2.
    manager.SetConditionActiveScene("Level_2", false);
    EXPECT_EQ(manager.GetSceneInfo("Level_1")->sceneName, "Level_10");
    EXPECT_EQ(manager.GetSceneInfo("Level_")->sceneName, "Level_10");
    EXPECT_EQ(manager.GetSceneInfo("Home"), nullptr);
    // "Level_" matches both Level_10 and Level_2. Lookup takes the first, but removal searches
    // from the end, so Level_2 goes and Level_10 stays.
    manager.RemoveSceneInfo("Level_");
    Strings left;
    for (const auto& e : manager.listSceneInfo) left.push_back(e->sceneName);
    EXPECT_EQ(left, (Strings{"Level_10", "Extra"}));

    // So a load of level 1 while level 10 loads starts nothing: level 10 arrives.
    manager.SetConditionActiveScene("Level_10", true);
    manager.LoadAsyncScene("Level_10", LoadMode::Single, 0.1f);
    // Asks for "Level_1", which matches the running entry of Level_10, so the operation count
    // stays at 1.
    manager.LoadSceneLevel(1, true, LoadMode::Single, false, 0.1f);
    EXPECT_EQ(Engine::SceneManager::Main().AsyncOperationCount(), 1u);
    ASSERT_GT(FramesUntil([] { return !Journal().empty(); }), 0);
    EXPECT_EQ(Journal(), (Strings{"Level_10.Create"}));
}

TEST_F(SceneLoadTest, SecondLoadOfARunningSceneStartsNothingAndOnlyUpdatesItsEntry) {
    SceneLoadManager& manager = Boot();
    manager.LoadSceneHome(false, LoadMode::Single, false, 0.1f);
    Frames(1);
    // The first load is held by its false condition. This call finds the running entry and sets
    // the condition to true, which lets that same load switch; the single log line and single
    // operation show that no second one began.
    manager.LoadSceneHome(true, LoadMode::Single, false, 0.1f);
    EXPECT_EQ(Engine::SceneManager::Main().AsyncOperationCount(), 1u);
    EXPECT_EQ(log->Count(LogType::Log, Channel("Info", "Scene HomeScene is loading...")), 1u);
    EXPECT_TRUE(manager.GetSceneInfo("HomeScene")->conditionActiveScene);
    EXPECT_GT(FramesUntil([] { return IsActive("HomeScene"); }), 0);
    EXPECT_EQ(Journal(), (Strings{"HomeScene.Create"}));
}

// ---- bad input ----

struct BadLoadCase {
    std::string scene;
    bool covered;
    std::string error;  // a line of the manager's channel
};
void PrintTo(const BadLoadCase& c, std::ostream* os) { *os << c.scene << (c.covered ? " covered" : ""); }
class SceneLoadBadInputTest : public SceneLoadTest, public ::testing::WithParamInterface<BadLoadCase> {};

TEST_P(SceneLoadBadInputTest, LoadThatCannotStartOrFailsToBuildLogsDropsItsEntryAndNeverLeavesTheScreenUp) {
    const BadLoadCase& c = GetParam();
    // The screen is present for uncovered loads too, since its state is read in every case.
    SceneLoadManager& manager = Boot(true);
    SetHooks();
    manager.LoadSceneWithName(c.scene, true, LoadMode::Single, c.covered, 0.5f);
    ASSERT_GT(FramesUntil([&] { return log->Has(LogType::Error, c.error); }), 0);
    EXPECT_TRUE(manager.listSceneInfo.empty());
    // On failure a covered load must already have started its out-animation when the error is
    // logged, or the screen would stay up over SPL.
    if (c.covered) {
        EXPECT_EQ(ScreenState(), "LoadingTransitionOutType2");
    }
    // The out-animation takes about 30 frames, so 60 is ample. For an uncovered load the screen is
    // idle from the start.
    EXPECT_GT(FramesUntil([&] { return ScreenState() == "LoadingTransitionIdle"; }, 60), 0);
    EXPECT_TRUE(IsActive("SPL"));
    EXPECT_EQ(Journal(), (Strings{"before.keep", "before.once"})) << "no after-hook without a switch";
    EXPECT_EQ(Engine::SceneManager::Main().AsyncOperationCount(), 0u);
}

// "Nowhere" is not in the build list, so its load cannot start. The last scene is listed and
// starts loading, but a component in it needs an animator state that its controller lacks, so it
// fails while being built.
INSTANTIATE_TEST_SUITE_P(
    BadScenes, SceneLoadBadInputTest,
    ::testing::Values(
        BadLoadCase{"Nowhere", false, Channel("Error", "Scene Nowhere is Null")},
        BadLoadCase{"Nowhere", true, Channel("Error", "Scene Nowhere is Null")},
        BadLoadCase{"SceneTests_BrokenTransition", true,
                    Channel("Error", "Scene SceneTests_BrokenTransition failed to load: scene "
                                     "'SceneTests_BrokenTransition': object 'OtherTransitionScreen', component "
                                     "'LoadingTransitionManager': animator controller 'BrokenTransition' has no "
                                     "state 'LoadingTransitionOutType1'")}));

TEST_F(SceneLoadTest, EmptyNamesAndIndicesOutsideTheBuildListLoadNothing) {
    SceneLoadManager& manager = Boot();
    // This entry is bait: an empty string is a substring of every name, so plain matching would
    // find Extra and set its condition to true.
    manager.SetConditionActiveScene("Extra", false);
    manager.LoadSceneWithName("", true, LoadMode::Single, false, 0.1f);
    EXPECT_TRUE(log->Has(LogType::Error, Channel("Error", "Scene name is empty: nothing to load")));
    EXPECT_FALSE(manager.GetSceneInfo("Extra")->conditionActiveScene) << "an empty name matches no entry";
    // With seven scenes the valid indices run from 0 to 6, so 7 and -1 are the nearest values
    // outside on each side.
    manager.LoadSceneWithIndex(7, true, LoadMode::Single, false, 0.1f);
    manager.LoadSceneWithIndex(-1, true, LoadMode::Single, false, 0.1f);
    EXPECT_TRUE(log->Has(LogType::Error, Channel("Error", "Scene with build index 7 is not in the build list")));
    EXPECT_TRUE(log->Has(LogType::Error, Channel("Error", "Scene with build index -1 is not in the build list")));
    // LoadAsyncScene does not create an entry itself; one must exist first, as the entry test
    // above arranges before calling it.
    manager.LoadAsyncScene("GamePlayScene", LoadMode::Single, 0.1f);
    EXPECT_TRUE(log->Has(LogType::Error, Channel("Error", "Scene GamePlayScene has no load entry")));
    EXPECT_EQ(Engine::SceneManager::Main().AsyncOperationCount(), 0u);
    EXPECT_EQ(manager.listSceneInfo.size(), 1u);

    // Index 2 is GamePlayScene. The load shows that the refused calls left the manager usable and
    // that the waiting Extra entry does not block another scene.
    manager.LoadSceneWithIndex(2, true, LoadMode::Single, false, 0.1f);
    EXPECT_GT(FramesUntil([] { return IsActive("GamePlayScene"); }), 0);
}

// ---- unloads ----

TEST_F(SceneLoadTest, UnloadRemovesALoadedSceneAndRefusesOnesNotLoadedOrMarkedChanged) {
    SceneLoadManager& manager = Boot();
    // Additive keeps SPL loaded and active, so there is a scene left to stand on when Extra is
    // unloaded.
    manager.LoadSceneWithName("Extra", true, LoadMode::Additive, false, 0.1f);
    ASSERT_GT(FramesUntil([] { return SceneLoadManager::GetSceneByName("Extra") != nullptr; }), 0);
    manager.SetConditionActiveScene("Extra", false);  // an entry the unload drops

    Engine::Scene& extra = *SceneLoadManager::GetSceneByName("Extra");
    // A scene marked as changed is refused with the same error as one that is not loaded at all,
    // which the HomeScene call below shows.
    Engine::SceneManager::Main().MarkSceneChanged(extra);
    manager.UnloadSceneWithName("Extra", [] { Journal().push_back("unloaded"); });
    EXPECT_TRUE(log->Has(LogType::Error, Channel("Error", "Scene Extra does not exist or has been activated")));
    manager.UnloadSceneWithName("HomeScene", nullptr);
    EXPECT_TRUE(log->Has(LogType::Error, Channel("Error", "Scene HomeScene does not exist or has been activated")));
    // Unloading takes frames to finish, so a few are run to show that the refused request does not
    // take effect late.
    Frames(5);
    EXPECT_NE(SceneLoadManager::GetSceneByName("Extra"), nullptr);

    Engine::SceneManager::Main().MarkSceneChanged(extra, false);
    // The journal still holds "Extra.Create" from the load; without clearing it, the wait below
    // would end before the unload callback ran.
    Journal().clear();
    manager.UnloadSceneWithName("Extra", [] { Journal().push_back("unloaded"); });
    // The entry is dropped within the call, before the scene itself is gone.
    EXPECT_EQ(manager.GetSceneInfo("Extra"), nullptr);
    ASSERT_GT(FramesUntil([] { return !Journal().empty(); }, 10), 0);
    EXPECT_EQ(SceneLoadManager::GetSceneByName("Extra"), nullptr);
    EXPECT_TRUE(log->Has(LogType::Log, Channel("Info", "Scene Extra is unloaded!!!")));
    EXPECT_TRUE(IsActive("SPL"));
}

// ---- queries ----

TEST_F(SceneLoadTest, QueriesReadTheBuildListAndTheLoadedScenes) {
    Boot();
    EXPECT_EQ(SceneLoadManager::TotalSceneInBuild(), 7);
    EXPECT_EQ(SceneLoadManager::GetCurrentSceneName(), "SPL");
    EXPECT_EQ(SceneLoadManager::GetCurrentSceneBuildIndex(), 0);
    EXPECT_EQ(SceneLoadManager::GetSceneBuildIndexByName("Level_10"), 4);
    // Build list lookups need the exact name, unlike entries, which match on a part of it.
    EXPECT_EQ(SceneLoadManager::GetSceneBuildIndexByName("Level_"), -1);
    EXPECT_EQ(SceneLoadManager::GetSceneNameByBuildIndex(3), "Level_1");
    EXPECT_EQ(SceneLoadManager::GetSceneNameByBuildIndex(7), "");
    EXPECT_EQ(SceneLoadManager::GetSceneByBuildIndex(0), Engine::SceneManager::Main().ActiveScene());
    EXPECT_EQ(SceneLoadManager::GetSceneByBuildIndex(1), nullptr) << "not loaded";
    EXPECT_EQ(SceneLoadManager::GetSceneByName("SPL"), Engine::SceneManager::Main().ActiveScene());
    // The result has one slot per build index, with null for a scene that is not loaded, so
    // positions can be used as indices.
    std::vector<Engine::Scene*> all = SceneLoadManager::ListAllSceneInBuild();
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[0], Engine::SceneManager::Main().ActiveScene());
    EXPECT_EQ(all[1], nullptr);

    // Both HaveScene overloads must agree, so each case pairs a name with an index that is either
    // listed or not. 7 is the first index past the end.
    struct Case {
        std::string name;
        int index;
        bool listed;
    };
    for (const Case& c : {Case{"SPL", 0, true}, Case{"Extra", 5, true}, Case{"Nowhere", 7, false},
                          Case{"Level_", -1, false}, Case{"", 100, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SceneLoadManager::HaveScene(c.name), c.listed);
        EXPECT_EQ(SceneLoadManager::HaveScene(c.index), c.listed);
    }
}

// ---- the transition screen on its own ----

TEST_F(SceneLoadTest, FillLoadingShowsThePercentUnroundedAndTweensTheFillOnUnscaledTime) {
    Boot(true);
    LoadingTransitionManager& screen = Screen();
    // With the time scale at 0 a tween on scaled time would never move, so the fills below can
    // only finish on unscaled time.
    Engine::Time::SetTimeScale(0);
    struct Case {
        float percent;
        const char* text;
    };
    // 0.125 must read "12.5%", which rounding to whole percents would lose, while whole values
    // show no decimals.
    for (const Case& c : {Case{0.5f, "50%"}, Case{0.9f, "90%"}, Case{0.125f, "12.5%"}, Case{1, "100%"}}) {
        SCOPED_TRACE(c.text);
        int done = 0;
        screen.FillLoading(c.percent, [&] { ++done; });
        EXPECT_EQ(screen.percentTxt->text, c.text);
        Frames(3);
        EXPECT_FLOAT_EQ(screen.fillProgressImage->fillAmount(), c.percent);
        EXPECT_EQ(done, 1);
    }
    // A new fill kills the running one, whose callback never runs.
    int first = 0, second = 0;
    screen.FillLoading(0.5f, [&] { ++first; });
    // Starts before any frame has run for the first fill, so the first is killed before it can
    // finish.
    screen.FillLoading(0.25f, [&] { ++second; });
    Frames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(screen.fillProgressImage->fillAmount(), 0.25f);

    // Only FadeProgress fills through FillLoadingForType2.
    screen.currentTransitionTypeRunning = TransitionType::Zoom;
    screen.FillLoadingForType2(0.75f, nullptr);
    // "25%" is left over from the last FillLoading call: with Zoom running, the call has no effect
    // on the text.
    EXPECT_EQ(screen.percentTxt->text, "25%");
    screen.currentTransitionTypeRunning = TransitionType::FadeProgress;
    screen.FillLoadingForType2(0.75f, nullptr);
    EXPECT_EQ(screen.percentTxt->text, "75%");
}

TEST_F(SceneLoadTest, TransitionScreenPicksStatesPerTypeAndItsEventsRunOneShotCallbacks) {
    Boot(true);
    LoadingTransitionManager& screen = Screen();
    // A type without a row falls back to the type-1 names.
    EXPECT_EQ(screen.GetNameAnimIn(TransitionType::FadeIconLoading), "LoadingTransitionInType1");
    EXPECT_EQ(screen.GetNameAnimOut(TransitionType::FadeIconLoading), "LoadingTransitionOutType1");
    EXPECT_EQ(screen.GetNameAnimIn(TransitionType::FadeProgress), "LoadingTransitionInType2");
    EXPECT_EQ(screen.AnimatorStatesUsed(),
              (Strings{"LoadingTransitionInType1", "LoadingTransitionOutType1", "LoadingTransitionInType2",
                       "LoadingTransitionOutType2", "LoadingTransitionIdle"}));

    // The text is captured as a pointer, which is fine for the string literals passed here, since
    // they live as long as the program.
    auto note = [](const char* what) { return [what] { Journal().push_back(what); }; };
    screen.ActiveLoading(TransitionType::Zoom, note("in.start"), note("in.end"));
    EXPECT_EQ(ScreenState(), "LoadingTransitionInType1");
    EXPECT_EQ(screen.fillProgressImage->gameObject().GetComponent<Engine::RectTransform>()->sizeDelta(),
              Engine::Vector2(800, 40))
        << "only FadeProgress resets the bar";
    Frames(30);  // 0.4 s clip: both events through the animator
    EXPECT_EQ(Journal(), (Strings{"in.start", "in.end"}));
    // Both events already fired through the animator. Firing them again by hand must add nothing,
    // because each slot is emptied when it runs.
    screen.StartLoadingInAnimEvent();
    screen.EndLoadingInAnimEvent();
    EXPECT_EQ(Journal().size(), 2u) << "one-shot";

    screen.DisableLoading(note("out.start"), note("out.end"));
    EXPECT_EQ(ScreenState(), "LoadingTransitionOutType1");
    Frames(30);
    EXPECT_EQ(Journal(), (Strings{"in.start", "in.end", "out.start", "out.end"}));
    EXPECT_EQ(ScreenState(), "LoadingTransitionIdle");

    // A callback may store the next one in its own slot.
    screen.callBackEndAnimOutEvent = [&screen] {
        screen.callBackEndAnimOutEvent = [] { Journal().push_back("next"); };
    };
    // The first call runs the callback that stores the next one, and the second call runs that
    // one. The slot therefore has to be emptied before its callback is called; emptying it
    // afterwards would wipe the newly stored one.
    screen.EndLoadingOutAnimEvent();
    screen.EndLoadingOutAnimEvent();
    EXPECT_EQ(Journal().back(), "next");

    // The version text: "v<name> (<versionCode>)" through the Android bridge, hidden on request.
    const auto& profile = Engine::Device::Profile();
    // For example, a version name of 1.2 with code 34 reads "v1.2 (34)".
    EXPECT_EQ(screen.Version(),
              "v" + profile.appVersionName + " (" + std::to_string(profile.appVersionCode) + ")");
    screen.isShowVersion = false;
    // Both callbacks may be null. Hiding the version empties its text, but the text object itself
    // stays active.
    screen.ActiveLoading(TransitionType::FadeProgress, nullptr, nullptr);
    EXPECT_EQ(screen.versionTxt->text, "");
    EXPECT_TRUE(screen.versionTxt->gameObject().activeSelf());
}

}  // namespace
