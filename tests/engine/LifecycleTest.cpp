/*
 * Pins down the order and timing of component lifecycle steps across scene loads, activation,
 * destruction and application events. Rec and its variants append "id.step" lines to the shared
 * Journal, and the tests compare the whole list, so a missing, extra or misplaced step fails.
 * OnCreate and OnActivated run as soon as the object is live and active, OnStart and Tick run
 * within frames, and the teardown steps of a destroyed object wait for a later phase of the frame.
 * That is why a check made before Frames and the same check made after it expect different lists.
 */
#include <gtest/gtest.h>

#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using TestSupport::Journal;

namespace {

struct Rec : Component {
    std::string id = "?";
    // Falls back to the object's name while no id is set. At run time AddComponent already runs
    // OnCreate and OnActivated, before AddRec can assign the id, so those lines come out right
    // only because the object bears the same name.
    void Note(const std::string& step) { Journal().push_back((id == "?" ? name() : id) + "." + step); }
    void OnCreate() override { Note("OnCreate"); }
    void OnActivated() override { Note("OnActivated"); }
    void OnStart() override { Note("OnStart"); }
    void Tick() override { Note("Tick"); }
    void OnDeactivated() override { Note("OnDeactivated"); }
    void OnDestroyed() override { Note("OnDestroyed"); }
};
struct Early : Rec {
    // Picked up by the type record as the execution order; lower values run earlier, and types
    // that declare none run after this one.
    static constexpr int kExecutionOrder = -1000;
};
struct SelfDestroying : Rec {
    void OnCreate() override {
        // Journals the step before destroying its own object, so the list shows that OnCreate did
        // run.
        Rec::OnCreate();
        Destroy(gameObject());
    }
};
// Overrides no step, which gives the step mask test a type that must stay at zero.
struct Quiet : Component {};

Rec& AddRec(GameObject& o, const std::string& id) {
    auto& r = o.AddComponent<Rec>();
    r.id = id;
    return r;
}

class LifecycleTest : public TestSupport::EngineTest {};

TEST_F(LifecycleTest, SceneCreationSortsByExecutionOrderThenSceneOrder) {
    LoadScene("S", [](Scene& s) {
        auto& a = s.CreateObject("A");
        AddRec(a, "A");
        auto& b = s.CreateObject("B");
        b.AddComponent<Early>().id = "B";
        // Created after B but as a child of A. Scene order goes down into children first, so C
        // comes ahead of A2 and right behind A.
        auto& c = s.CreateObject("C", &a);
        AddRec(c, "C");
        auto& a2 = s.CreateObject("A2");
        AddRec(a2, "A2");
    });
    // OnCreate and OnActivated run as a pair for each component, whereas below all OnStart calls
    // finish before the first Tick.
    std::vector<std::string> expected = {"B.OnCreate", "B.OnActivated", "A.OnCreate",  "A.OnActivated",
                                         "C.OnCreate", "C.OnActivated", "A2.OnCreate", "A2.OnActivated"};
    EXPECT_EQ(Journal(), expected);
    Journal().clear();
    Frames(1);
    expected = {"B.OnStart", "A.OnStart", "C.OnStart", "A2.OnStart", "B.Tick", "A.Tick", "C.Tick", "A2.Tick"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(LifecycleTest, InactiveObjectWaitsAndActivationRunsAtOnce) {
    GameObject* hidden = nullptr;
    LoadScene("S", [&](Scene& s) {
        hidden = &s.CreateObject("H");
        // Deactivated before the component is added, so the component has never been live when the
        // load finishes.
        hidden->SetActive(false);
        AddRec(*hidden, "H");
    });
    Frames(2);
    EXPECT_TRUE(Journal().empty());
    // OnCreate and OnActivated run inside this call; OnStart still waits for the next frame.
    hidden->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"H.OnCreate", "H.OnActivated"}));
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"H.OnCreate", "H.OnActivated", "H.OnStart", "H.Tick"}));
}

TEST_F(LifecycleTest, DestroyDuringOnCreateGetsOnlyOnDestroyed) {
    Ref<Rec> ref;
    LoadScene("S", [&](Scene& s) {
        auto& o = s.CreateObject("D");
        auto& d = o.AddComponent<SelfDestroying>();
        d.id = "D";
        ref = Ref<Rec>(&d);
    });
    // The reference is dead as soon as the load returns, before any frame has run.
    EXPECT_FALSE(ref.alive());
    Frames(2);
    // The component was never activated, so it gets no OnDeactivated, and OnStart and Tick are
    // skipped as well.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"D.OnCreate", "D.OnDestroyed"}));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeStartsBeforeItsFirstTick) {
    auto& s = LoadScene("S", [](Scene&) {});
    (void)s;
    Frames(1);
    auto& o = GameObject::Create("R");
    AddRec(o, "R");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"R.OnCreate", "R.OnActivated"}));
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"R.OnCreate", "R.OnActivated", "R.OnStart", "R.Tick"}));
}

struct Looper : Rec {
    int resumes = 0;
    // Never finishes by itself; it ends only when the scheduler drops it.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
    void OnStart() override { StartRoutine(Loop()); }
    // Keeps Tick lines out of the Journal, so the test can list just the activation steps.
    void Tick() override {}
};

TEST_F(LifecycleTest, DeactivateIsSynchronousAndStopsRoutines) {
    Looper* looper = nullptr;
    LoadScene("S", [&](Scene& s) {
        looper = &s.CreateObject("L").AddComponent<Looper>();
        looper->id = "L";
    });
    Frames(3);
    // Frame 1 starts the routine, which runs up to its first wait; frames 2 and 3 resume it once
    // each.
    EXPECT_EQ(looper->resumes, 2);
    Journal().clear();
    looper->gameObject().SetActive(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"L.OnDeactivated"}));
    // The routine is gone as soon as SetActive returns, not at the next frame.
    EXPECT_EQ(RoutineScheduler::Main().CountFor(*looper), 0u);
    Frames(2);
    looper->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(looper->resumes, 2);  // the routine did not come back; OnStart does not run again
    EXPECT_EQ(Journal(), (std::vector<std::string>{"L.OnDeactivated", "L.OnActivated"}));
}

TEST_F(LifecycleTest, DestroyMarksDeadAtOnceAndRunsStepsInDeferredPhase) {
    Rec* rec = nullptr;
    LoadScene("S", [&](Scene& s) {
        auto& p = s.CreateObject("P");
        rec = &AddRec(p, "P");
        AddRec(s.CreateObject("Child", &p), "Child");
    });
    Frames(1);
    Journal().clear();
    Ref<Rec> ref(rec);
    Ref<GameObject> obj(&rec->gameObject());
    Destroy(rec->gameObject());
    EXPECT_FALSE(ref.alive());
    // A dead reference answers in two ways: get returns null, while access through the arrow
    // throws.
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_THROW((void)ref->id, MissingObjectError);
    // Destroying the parent hides the whole subtree from lookup at once, though no step has run
    // yet.
    EXPECT_EQ(world().FindObject("Child"), nullptr);
    EXPECT_TRUE(Journal().empty());
    Frames(1);
    // Children go before their parents, and every OnDeactivated comes before the first
    // OnDestroyed.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Child.OnDeactivated", "P.OnDeactivated", "Child.OnDestroyed", "P.OnDestroyed"}));
}

struct TouchesDead : Component {
    Ref<Rec> target;
    void Tick() override { target->id = "x"; }
};

TEST_F(LifecycleTest, DeadRefInTickIsLoggedWithTheTypeAndTheLoopGoesOn) {
    TouchesDead* t = nullptr;
    Rec* r = nullptr;
    LoadScene("S", [&](Scene& s) {
        r = &AddRec(s.CreateObject("R"), "R");
        t = &s.CreateObject("T").AddComponent<TouchesDead>();
        t->target = Ref<Rec>(r);
    });
    Frames(1);
    // Destroys only the Rec component, after one frame in which the write through the reference
    // still worked.
    Destroy(*r);
    Frames(2);
    // Two frames give two lines, so a Tick that throws is called again in the next frame.
    EXPECT_EQ(log->CountContaining(LogType::Exception, "MissingObjectError: The object of type 'Rec'"), 2u);
}

TEST_F(LifecycleTest, SingleLoadTearsDownOldSceneBeforeNewSceneCreates) {
    Ref<Rec> oldX;
    LoadScene("One", [&](Scene& s) {
        oldX = Ref<Rec>(&AddRec(s.CreateObject("X"), "X"));
        AddRec(s.CreateObject("Y"), "Y");
        auto& k = s.CreateObject("K");
        AddRec(k, "K");
        // K is exempt from the teardown, so no K line may appear in the Journal and the object
        // must still be found afterwards.
        s.KeepAcrossLoads(k);
    });
    Frames(1);
    Journal().clear();
    bool oldDeadAtCreate = false;
    // Notes from inside the new scene's OnCreate whether the old component was already dead. Both
    // pointers are set in the build callback, which is early enough because OnCreate runs only
    // after the callback returns.
    struct Probe : Rec {
        Ref<Rec>* watch = nullptr;
        bool* seen = nullptr;
        void OnCreate() override {
            *seen = !watch->alive();
            Rec::OnCreate();
        }
    };
    LoadScene("Two", [&](Scene& s) {
        auto& p = s.CreateObject("Z").AddComponent<Probe>();
        p.id = "Z";
        p.watch = &oldX;
        p.seen = &oldDeadAtCreate;
    });
    EXPECT_TRUE(oldDeadAtCreate);
    // The old scene is taken down in reverse order, Y before X, and entirely before Z is created.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Y.OnDeactivated", "X.OnDeactivated", "Y.OnDestroyed",
                                                   "X.OnDestroyed", "Z.OnCreate", "Z.OnActivated"}));
    EXPECT_NE(world().FindObject("K"), nullptr);
    EXPECT_EQ(world().ActiveScene()->name(), "Two");
}

TEST_F(LifecycleTest, ReplacedSceneDropsItsPendingStartsAndSoDoesADestroyedNewcomer) {
    // X is created but never sees a frame, so its OnStart is still pending when the next load
    // replaces the scene.
    LoadScene("One", [](Scene& s) { AddRec(s.CreateObject("X"), "X"); });
    LoadScene("Two", [](Scene& s) { AddRec(s.CreateObject("Y"), "Y"); });  // before any frame
    Frames(1);  // phase 16 of a frame releases objects made and destroyed in it
    auto& late = GameObject::Create("Late");
    AddRec(late, "Late");
    Destroy(late);
    Frames(2);
    // Only the start lines matter here; the create and destroy lines of X and Late are filtered
    // out.
    std::vector<std::string> starts;
    for (auto& j : Journal())
        if (j.find("OnStart") != std::string::npos) starts.push_back(j);
    EXPECT_EQ(starts, std::vector<std::string>{"Y.OnStart"});
}

TEST_F(LifecycleTest, AdditiveLoadKeepsTheOtherScene) {
    LoadScene("One", [](Scene& s) { AddRec(s.CreateObject("X"), "X"); });
    LoadScene("Two", [](Scene& s) { AddRec(s.CreateObject("Y"), "Y"); }, LoadMode::Additive);
    EXPECT_NE(world().FindObject("X"), nullptr);
    EXPECT_NE(world().FindObject("Y"), nullptr);
    // An additive load leaves the active scene as it was, and the search by type finds that
    // scene's component first.
    EXPECT_EQ(world().ActiveScene()->name(), "One");
    EXPECT_EQ(world().FindFirstOfType<Rec>()->id, "X");
}

TEST_F(LifecycleTest, LoadOutsideTheBuildListGivesNoLoad) {
    // Both forms, by name and by index, return a false value and log one error each.
    EXPECT_FALSE(SceneManager::Main().LoadScene("Nowhere"));
    EXPECT_FALSE(SceneManager::Main().LoadScene(7));
    EXPECT_EQ(log->CountOfType(LogType::Error), 2u);
}

TEST_F(LifecycleTest, StepListsHoldOnlyComponentsThatImplementTheStep) {
    EXPECT_EQ(RecordOf<Quiet>().steps, 0u);
    // Rec overrides several steps, yet only the Tick bit is set: one-time steps such as OnCreate
    // are not part of this mask.
    EXPECT_EQ(RecordOf<Rec>().steps, static_cast<std::uint32_t>(kStepTick));
    EXPECT_EQ(RecordOf<Early>().executionOrder, -1000);
    EXPECT_EQ(RecordOf<Early>().name, "Early");
}

struct AppWatcher : Component {
    void OnAppFocus(bool f) override { Journal().push_back(std::string("focus ") + (f ? "true" : "false")); }
    void OnAppPause(bool p) override { Journal().push_back(std::string("pause ") + (p ? "true" : "false")); }
    void OnAppQuit() override { Journal().push_back("quit"); }
    void OnDestroyed() override { Journal().push_back("destroyed"); }
};

TEST_F(LifecycleTest, AppEventsArriveInPlatformOrderAndQuitTearsDown) {
    LoadScene("S", [](Scene& s) { s.CreateObject("W").AddComponent<AppWatcher>(); });
    // Events are queued and delivered during the next frame. Going to the background reports loss
    // of focus before the pause; coming back reports the end of the pause before the focus.
    FrameHooks::Main().QueueBackground();
    Frames(1);
    FrameHooks::Main().QueueForeground();
    Frames(1);
    // Runs the quit step and then the teardown inside the call, without needing another frame.
    world().Quit();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"focus false", "pause true", "pause false", "focus true", "quit",
                                                   "destroyed"}));
}

}  // namespace
