// Lifecycle under hostile callers: objects made during teardown, callbacks that change the lists
// being walked, re-entrant activity changes, the quit order, step-list order with holes, sibling
// order kept without searches, and main-thread checks.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>

#include "engine/core/Application.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Component.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using TestSupport::Journal;

namespace {

// The using-declarations make these names public. The table lambdas below call them through a
// plain WorldHardeningTest&, and a test body, being in a class derived from this one, could not
// reach protected members through that type.
class WorldHardeningTest : public TestSupport::EngineTest {
public:
    using EngineTest::Frames;
    using EngineTest::LoadScene;
    using EngineTest::world;
};

// Writes one journal entry per lifecycle call. A test that sets id on the reference AddComponent
// returns has named the component for what follows, not for anything that ran inside AddComponent.
struct Noting : Component {
    std::string id;
    void OnCreate() override { Journal().push_back(id + ".OnCreate"); }
    void OnStart() override { Journal().push_back(id + ".OnStart"); }
    void OnDestroyed() override { Journal().push_back(id + ".OnDestroyed"); }
};

struct EffectNote : Noting {
    // Set in the constructor, before a callback can run, so that even the OnCreate entry reads
    // "Effect.OnCreate".
    EffectNote() { id = "Effect"; }
};

// Spawns an effect object (with a Noting component) from OnDestroyed.
struct Spawner : Component {
    // Static, because the Spawner is itself torn down before the test looks at what it made.
    static inline GameObject* spawned = nullptr;
    static inline Scene* spawnedIn = nullptr;
    void OnDestroyed() override {
        GameObject& fx = GameObject::Create("Effect");
        fx.AddComponent<EffectNote>();
        spawned = &fx;
        spawnedIn = fx.scene();
    }
};

TEST_F(WorldHardeningTest, ObjectsMadeDuringTeardownGoToTheSceneThatSurvives) {
    struct Case {
        const char* what;
        std::function<void(WorldHardeningTest&)> teardown;
        const char* sceneOfEffect;  // null: dropped without a step
    };
    const std::vector<Case> cases = {
        {"single load replaces the scene",
         [](WorldHardeningTest& t) { t.LoadScene("Next", [](Scene&) {}); }, "Next"},
        {"additive unload of the active scene",
         [](WorldHardeningTest& t) {
             t.LoadScene("Other", [](Scene&) {}, LoadMode::Additive);
             t.world().UnloadScene(*t.world().FindScene("Doomed"));
         },
         "Other"},
        {"quit", [](WorldHardeningTest& t) { t.world().Quit(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs on its own engine, set up and torn down by hand. The test framework makes
        // its own SetUp and TearDown calls around the whole body as well, so the fixture has to
        // stand two of either in a row.
        SetUp();
        Spawner::spawned = nullptr;
        LoadScene("Doomed", [](Scene& s) { s.CreateObject("S").AddComponent<Spawner>(); });
        Frames(1);
        c.teardown(*this);
        Frames(2);  // pending starts and deferred destroys run over the lists again
        ASSERT_NE(Spawner::spawned, nullptr);
        if (c.sceneOfEffect) {
            EXPECT_EQ(Spawner::spawnedIn->name(), c.sceneOfEffect);
            EXPECT_TRUE(Spawner::spawned->alive());
            EXPECT_EQ(Journal(), (std::vector<std::string>{"Effect.OnCreate", "Effect.OnStart"}));
        } else {
            // After a quit the effect does not even get OnCreate. The pointer in spawned is
            // compared with null above but not followed here, since its object may be gone.
            EXPECT_TRUE(Journal().empty());
            EXPECT_EQ(world().LoadedScenes().size(), 0u);
        }
        TearDown();
    }
}

// Adds a component to its own object from the callback under test.
struct Grower : Component {
    // Picks the one callback that grows the object in the current case; the other callbacks
    // compare their step name with it and do nothing.
    static inline std::string when;
    void Grow(const char* step) {
        if (when == step) gameObject().AddComponent<Noting>().id = "Added";
    }
    void OnAppPause(bool) override { Grow("pause"); }
    void OnAppFocus(bool) override { Grow("focus"); }
    void OnAppQuit() override { Grow("quit"); }
    void OnDeactivated() override { Grow("deactivated"); }
    void OnDestroyed() override { Grow("destroyed"); }
};

TEST_F(WorldHardeningTest, CallbacksThatAddComponentsDoNotBreakTheLoopCallingThem) {
    struct Case {
        const char* when;
        std::function<void(WorldHardeningTest&, GameObject&)> act;
    };
    // Pause and focus are provoked by the same action, so Grower::when alone decides which of the
    // two callbacks adds the component.
    const std::vector<Case> cases = {
        {"pause", [](WorldHardeningTest& t, GameObject&) { FrameHooks::Main().QueueBackground(); t.Frames(1); }},
        {"focus", [](WorldHardeningTest& t, GameObject&) { FrameHooks::Main().QueueBackground(); t.Frames(1); }},
        {"deactivated", [](WorldHardeningTest&, GameObject& o) { o.SetActive(false); }},
        {"destroyed", [](WorldHardeningTest& t, GameObject&) { t.LoadScene("Next", [](Scene&) {}); }},
        {"quit", [](WorldHardeningTest& t, GameObject&) { t.world().Quit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        SetUp();
        Grower::when = c.when;
        GameObject* o = nullptr;
        LoadScene("S", [&](Scene& s) {
            o = &s.CreateObject("G");
            // With four Growers on one object, the first addition happens while three more are
            // still waiting to be called, so the component list grows in the middle of the walk,
            // four times in all.
            for (int i = 0; i < 4; ++i) o->AddComponent<Grower>();
        });
        Frames(1);
        c.act(*this, *o);
        // There is no expectation after the act: a case passes by getting through the callbacks,
        // this further frame over the grown lists, and the teardown.
        Frames(1);
        TearDown();
    }
}

TEST_F(WorldHardeningTest, AFailedBuildDropsItsQueuedDestroys) {
    auto& sm = SceneManager::Main();
    sm.SetBuildList({"Broken"});
    sm.RegisterBuilder("Broken", [](Scene& s) {
        // The destroy is queued before the throw, so it names an object of a scene that is never
        // finished.
        Destroy(s.CreateObject("Gone"));
        throw std::runtime_error("bad scene data");
    });
    EXPECT_EQ(sm.LoadNow("Broken"), nullptr);
    // Gives the destroy queue two chances to run. An entry left over from the failed build would
    // point at an object that went with its scene.
    Frames(2);
    EXPECT_EQ(log->CountContaining(LogType::Error, "failed to build"), 1u);
}

struct Ticking : Component {
    std::string id;
    void Tick() override { Journal().push_back(id); }
};
// The lower kExecutionOrder ticks first: -1000 comes before -100, and both come before a plain
// Ticking, which declares none.
struct Monitor : Ticking {
    static constexpr int kExecutionOrder = -1000;
};
struct Overlay : Ticking {
    static constexpr int kExecutionOrder = -100;
};

TEST_F(WorldHardeningTest, StepListsKeepExecutionOrderAcrossRemovals) {
    LoadScene("First", [](Scene& s) {
        auto& kept = s.CreateObject("Kept");
        kept.AddComponent<Ticking>().id = "Kept";
        // Kept outlives the second load while Temp does not, so the step list loses an entry
        // beside Kept before Monitor and Overlay join it.
        s.KeepAcrossLoads(kept);
        s.CreateObject("Temp").AddComponent<Ticking>().id = "Temp";
    });
    Frames(1);
    LoadScene("Second", [](Scene& s) {
        s.CreateObject("M").AddComponent<Monitor>().id = "Monitor";
        s.CreateObject("O").AddComponent<Overlay>().id = "Overlay";
    });
    Frames(1);
    // Drops what the earlier frames wrote, so the journal holds exactly one frame. Kept is last
    // there although it joined first, which shows that execution order outranks age.
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Monitor", "Overlay", "Kept"}));
}

// Destroys `victim` and makes and destroys a ticker in its own Tick (the list is being walked).
struct Churner : Ticking {
    Component* victim = nullptr;
    void Tick() override {
        Ticking::Tick();
        if (victim) Destroy(*victim);
        // Cleared so that the victim is destroyed once; by the next Tick the pointer may lead to a
        // dead object.
        victim = nullptr;
        auto& extra = GameObject::Create("Extra").AddComponent<Ticking>();
        // Named so that a stray tick would show up. Extra is destroyed in the same Tick that makes
        // it, and the expected journals have no entry for it.
        extra.id = "Extra";
        Destroy(extra.gameObject());
    }
};

TEST_F(WorldHardeningTest, RemovalsDuringAndBetweenStepsKeepTheRestInOrder) {
    std::vector<Ticking*> t;
    Churner* churner = nullptr;
    LoadScene("S", [&](Scene& s) {
        for (const char* id : {"A", "B", "C", "D"}) {
            auto& c = s.CreateObject(id).AddComponent<Ticking>();
            c.id = id;
            t.push_back(&c);
        }
        churner = &s.CreateObject("Churn").AddComponent<Churner>();
        churner->id = "Churn";
    });
    Frames(1);
    Destroy(*t[1]);  // between frames: a hole
    // D stands before Churn in the list, so it has already ticked when Churn destroys it. It
    // therefore appears in the first frame's journal and is missing from the second's, whereas B,
    // destroyed before the frame, appears in neither.
    churner->victim = t[3];
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A", "C", "D", "Churn"}));
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A", "C", "Churn"}));
}

struct Watcher : Component {
    static inline std::function<void()> atQuit, atDestroyed;
    void OnAppQuit() override {
        Journal().push_back(std::string("OnAppQuit quitting=") + (Application::isQuitting() ? "yes" : "no"));
    }
    void OnDestroyed() override {
        Journal().push_back(std::string("OnDestroyed quitting=") + (Application::isQuitting() ? "yes" : "no"));
    }
};

TEST_F(WorldHardeningTest, QuitTellsComponentsThenSavesThenTearsDown) {
    LoadScene("S", [](Scene& s) { s.CreateObject("W").AddComponent<Watcher>(); });
    // The handler stands for the save step. Its entry must fall between the two component
    // callbacks, so that components can still hand over state before saving and their objects
    // still exist while it runs.
    Application::AddQuitHandler("save", [] { Journal().push_back("quit handler"); });
    world().Quit();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"OnAppQuit quitting=yes", "quit handler", "OnDestroyed quitting=yes"}));
}

TEST_F(WorldHardeningTest, UnscaledDeltaInAFixedStepIsTheStepsRealLength) {
    struct Fixed : Component {
        float before = 0;
        std::vector<std::pair<float, float>> seen;  // (unscaledDelta, fixedUnscaledTime advance)
        // Records the delta the step reports next to how far the unscaled fixed clock has moved
        // since the previous step, so the two can be compared pair by pair.
        void FixedTick() override {
            seen.emplace_back(Time::unscaledDelta(), Time::fixedUnscaledTime() - before);
            before = Time::fixedUnscaledTime();
        }
    };
    Fixed* f = nullptr;
    LoadScene("S", [&](Scene& s) { f = &s.CreateObject("F").AddComponent<Fixed>(); });
    Time::SetTimeScale(0.5f);
    Frames(10);
    ASSERT_GE(f->seen.size(), 2u);
    // Starts at 1 because the first advance is measured from before = 0, not from an earlier step.
    // At half speed a step covers twice its length in real time: a fixedDelta of 0.02, for
    // example, would give 0.04.
    for (std::size_t i = 1; i < f->seen.size(); ++i) {
        EXPECT_NEAR(f->seen[i].first, f->seen[i].second, 1e-5);
        EXPECT_NEAR(f->seen[i].first, Time::fixedDelta() / 0.5f, 1e-5);
    }
}

TEST_F(WorldHardeningTest, TeardownRunsAnObjectsComponentsLastToFirst) {
    LoadScene("S", [](Scene& s) {
        auto& o = s.CreateObject("O");
        for (const char* id : {"first", "second", "third"}) o.AddComponent<Noting>().id = id;
    });
    Frames(1);
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and the braced list could not be deduced.
    for (auto teardown : {+[](GameObject& o) { Destroy(o); }, +[](GameObject&) {}}) {
        Journal().clear();
        GameObject* o = world().FindObject("O");
        if (!o) break;
        teardown(*o);
        if (o->alive()) {
            LoadScene("Next", [](Scene&) {});
        } else {
            Frames(1);
        }
        EXPECT_EQ(Journal(), (std::vector<std::string>{"third.OnDestroyed", "second.OnDestroyed", "first.OnDestroyed"}));
    }
}

// Reactivates the parent from its OnDeactivated, once.
struct Reviver : Component {
    // Activations minus deactivations over all Revivers, so a lost or doubled callback leaves it
    // off the number of live ones.
    static inline int active = 0;
    bool revive = false;
    void OnActivated() override { ++active; }
    void OnDeactivated() override {
        --active;
        if (revive) {
            // Cleared before the call, so that another deactivation caused by it cannot start the
            // revival over again.
            revive = false;
            transform().parent()->gameObject().SetActive(true);
        }
    }
};

TEST_F(WorldHardeningTest, SetActiveInsideADeactivationPassAppliesAfterThePass) {
    Reviver::active = 0;
    GameObject* parent = nullptr;
    std::vector<Reviver*> kids;
    LoadScene("S", [&](Scene& s) {
        parent = &s.CreateObject("P");
        for (int i = 0; i < 3; ++i) kids.push_back(&s.CreateObject("K", parent).AddComponent<Reviver>());
    });
    // The first child asks for the revival, while its two siblings still have their own
    // deactivation to come.
    kids[0]->revive = true;
    parent->SetActive(false);
    EXPECT_TRUE(parent->activeInHierarchy());
    // The count is 3 after the load, each deactivation takes one off, and the revival brings it
    // back to 3. No frame runs in between, so the held-back SetActive(true) has to be applied
    // before the outer SetActive(false) returns.
    EXPECT_EQ(Reviver::active, 3);
    for (Reviver* k : kids) EXPECT_TRUE(k->isActiveAndEnabled());
}

TEST_F(WorldHardeningTest, DestroyedObjectsRefuseParentsAndRoutines) {
    struct Late : Component {
        static Routine Wait() { co_await NextFrame{}; }
        // Runs when the destroy is carried out, not when it is asked for, so its refusal is looked
        // for after a frame.
        void OnDestroyed() override { StartRoutine(Wait()); }
    };
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    LoadScene("S", [&](Scene& s) {
        a = &s.CreateObject("A");
        a->AddComponent<Late>();
        b = &s.CreateObject("B");
    });
    Frames(1);
    Destroy(*a);
    // Tries the destroyed object in both roles, first as the child and then as the new parent.
    // Each refusal has its own message and leaves both hierarchies as they were, without waiting
    // for a frame.
    a->transform().SetParent(&b->transform());
    b->transform().SetParent(&a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().childCount(), 0);
    EXPECT_EQ(log->CountContaining(LogType::Error, "SetParent of 'A' refused: the object is destroyed."), 1u);
    EXPECT_EQ(log->CountContaining(LogType::Error, "SetParent of 'B' refused: the new parent 'A' is destroyed."), 1u);
    Frames(1);
    EXPECT_EQ(log->CountContaining(LogType::Error, "Cannot start a routine on 'A': the object is destroyed."), 1u);
}

// Sibling indexes follow every change of a sibling list, and batches sort by them.
TEST_F(WorldHardeningTest, SiblingOrderFollowsEveryChange) {
    std::vector<GameObject*> kids;
    GameObject* parent = nullptr;
    LoadScene("S", [&](Scene& s) {
        parent = &s.CreateObject("P");
        for (const char* n : {"a", "b", "c", "d"}) kids.push_back(&s.CreateObject(n, parent));
    });
    auto names = [&] {
        std::string out;
        for (Transform* t : parent->transform().children()) {
            // Checks the index against the list on each read: looking a child up by its own
            // sibling index must give that same child.
            EXPECT_EQ(parent->transform().GetChild(t->GetSiblingIndex()), t);
            out += t->gameObject().name();
        }
        return out;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* order;
    };
    // The steps build on each other, so their order matters. kids is indexed by creation, not by
    // sibling place: kids[0] is a and kids[3] is d. Moving d out of "cda" leaves "ca", and coming
    // back appends it, giving "cad". kids[1] must not be used after b is destroyed.
    const std::vector<Step> steps = {
        {"first read", [] {}, "abcd"},
        {"c to the front", [&] { kids[2]->transform().SetAsFirstSibling(); }, "cabd"},
        {"a to the end", [&] { kids[0]->transform().SetAsLastSibling(); }, "cbda"},
        {"b destroyed", [&] { Destroy(*kids[1]); Frames(1); }, "cda"},
        {"d moved out and back", [&] {
             kids[3]->transform().SetParent(nullptr);
             kids[3]->transform().SetParent(&parent->transform());
         }, "cad"},
        {"e instantiated under P", [&] { Instantiate(*kids[0], &parent->transform())->SetName("e"); }, "cade"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(names(), s.order);
    }
    // A batch over all of them starts in that order.
    struct Starter : Component {
        void OnStart() override { Journal().push_back(gameObject().name()); }
    };
    Journal().clear();
    // Everything is switched off first, so that each Starter is added to an inactive object and
    // its start waits for the activation below.
    for (Transform* t : parent->transform().children()) {
        t->gameObject().SetActive(false);
    }
    // Goes backwards, e, d, a, c, so that the expected c, a, d, e can come from sorting by sibling
    // index and not from the order of activation.
    for (auto it = parent->transform().children().rbegin(); it != parent->transform().children().rend(); ++it) {
        (*it)->gameObject().AddComponent<Starter>();
        (*it)->gameObject().SetActive(true);
    }
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c", "a", "d", "e"}));
}

struct Link : Component {
    static inline int started = 0, lastDepth = -1;
    static inline bool ordered = true;
    int depth = 0;
    void OnStart() override {
        // Stays false once a single start is out of turn. lastDepth begins at -1, so the first
        // start must be the root at depth 0, then depth 1, and so on down the chain.
        ordered = ordered && depth == lastDepth + 1;
        lastDepth = depth;
        ++started;
    }
};

TEST_F(WorldHardeningTest, AChainFiftyThousandDeepLoadsStartsInOrderAndUnloads) {
    Link::started = 0;
    Link::lastDepth = -1;
    Link::ordered = true;
    // Deep enough that a walk using one call frame per level, whether building, starting or
    // unloading, would risk running out of stack.
    constexpr int kDepth = 50000;
    LoadScene("Chain", [](Scene& s) {
        GameObject* parent = nullptr;
        for (int i = 0; i < kDepth; ++i) {
            GameObject& o = s.CreateObject("L", parent);
            o.AddComponent<Link>().depth = i;
            parent = &o;
        }
    });
    Frames(1);
    EXPECT_EQ(Link::started, kDepth);
    EXPECT_TRUE(Link::ordered);
    // Replaces the scene, so the whole chain is torn down in one go.
    LoadScene("Empty", [](Scene&) {});
    Frames(1);
}

TEST_F(WorldHardeningTest, WorldPlacementDownAChainAHundredThousandDeepCostsNoStack) {
    constexpr int kDepth = 100000;
    Scene& s = LoadScene("Chain", [](Scene&) {});
    GameObject* leaf = nullptr;
    for (int i = 0; i < kDepth; ++i) {
        leaf = &s.CreateObject("L", leaf);
        leaf->transform().SetLocalPosition(Vector3{1, 0, 0});
    }
    Transform& t = leaf->transform();
    // Each of the 100000 links adds 1 to x. Floats hold whole numbers of this size exactly, so the
    // sum can be compared without a tolerance.
    EXPECT_EQ(t.position().x, static_cast<float>(kDepth));
    EXPECT_EQ(t.lossyScale().x, 1.0f);
    t.SetPositionAndRotation(Vector3{0, 0, 0}, Quaternion::identity);
    // The leaf's parent sits at x = 99999, so putting the leaf at world 0 takes a local x of 0 -
    // 99999, which is 1 - kDepth.
    EXPECT_EQ(t.localPosition().x, static_cast<float>(1 - kDepth));
    EXPECT_EQ(t.position().x, 0.0f);
    // A write at the top makes the whole chain's kept placement stale, without recursion.
    Transform* top = &t;
    while (top->parent()) top = top->parent();
    top->SetLocalPosition(Vector3{3, 0, 0});
    // The top moves from 1 to 3, which shifts everything below by 2, so the leaf goes from 0 to 2.
    // A kept value that had not been marked stale would still read 0.
    EXPECT_EQ(t.position().x, 2.0f);
}

namespace {
// World placement composed from the locals alone, root first, as the engine composes it.
struct Placed {
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    Vector3 scale = Vector3::one;
};
// Gathers the transforms from t up to its root and then composes downwards, reading local values
// alone, so nothing the engine keeps can leak into the expected result.
Placed Reference(const Transform& t) {
    std::vector<const Transform*> chain;
    for (const Transform* x = &t; x; x = x->parent()) chain.push_back(x);
    Placed out{chain.back()->localPosition(), chain.back()->localRotation(), chain.back()->localScale()};
    // The root is already in out, so the loop starts one below it and ends at t: a chain of three
    // visits indexes 1 and 0. For a root on its own the test fails at once and its locals are the
    // answer.
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        const Transform& c = *chain[i];
        Placed next;
        // The child's offset is scaled, then rotated, then moved by the parent's placement. All
        // three parts need the parent's old values, hence the separate next. The comparison is
        // exact, so regrouping this arithmetic could change the last bits and fail the test.
        next.position = out.position + out.rotation * Vector3::Scale(out.scale, c.localPosition());
        next.rotation = out.rotation * c.localRotation();
        next.scale = Vector3::Scale(out.scale, c.localScale());
        out = next;
    }
    return out;
}
}  // namespace

// The kept world placement against one composed afresh, bit for bit, through seeded writes at
// every level, world writes, re-parenting and reads in between.
TEST_F(WorldHardeningTest, KeptWorldPlacementFollowsEveryWriteAndParentChange) {
    Scene& s = LoadScene("Tree", [](Scene&) {});
    std::vector<Transform*> nodes;
    for (int i = 0; i < 12; ++i) {
        // Nodes 0, 5 and 10 are roots and the others hang under node i / 2, for example 8 under 4,
        // 2, 1 and 0. This gives several trees of unequal depth to move between.
        GameObject* parent = i == 0 || i % 5 == 0 ? nullptr : &nodes[static_cast<std::size_t>(i / 2)]->gameObject();
        nodes.push_back(&s.CreateObject("N" + std::to_string(i), parent).transform());
    }
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        // Unsigned arithmetic wraps by definition, and the fixed seed repeats the same draws on
        // each run, so a failing step number can be found again. The low 8 bits are dropped
        // because they repeat soonest in a generator of this kind.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    // Gives -10 to 10 in steps of 0.01; a draw of 1500 becomes 5.
    auto value = [&] { return static_cast<float>(next(2001)) / 100.0f - 10.0f; };
    for (int step = 0; step < 4000; ++step) {
        Transform& t = *nodes[next(static_cast<std::uint32_t>(nodes.size()))];
        switch (next(7)) {
            case 0: t.SetLocalPosition({value(), value(), value()}); break;
            case 1: t.SetLocalRotation(Quaternion::Euler(value() * 9, value() * 9, value() * 9)); break;
            // Keeps each factor between 0.5 and 1.5. A zero scale would leave no way back from a
            // world position to a local one in the world writes.
            case 2: t.SetLocalScale({1 + value() / 20, 1 + value() / 20, 1 + value() / 20}); break;
            case 3: t.SetPositionAndRotation({value(), value(), value()}, Quaternion::Euler(0, value() * 9, 0)); break;
            case 4: {
                Transform& p = *nodes[next(static_cast<std::uint32_t>(nodes.size()))];
                // A node cannot go under itself or its own descendant, as that would close a loop
                // and Reference would never reach a root. Such draws make it a root instead.
                t.SetParent(&p == &t || p.IsChildOf(t) ? nullptr : &p, false);
                break;
            }
            // Draws 5 and 6 land here, so about two steps in seven compare and the rest write.
            // Several writes can pile up between reads, and a read also refreshes kept values that
            // later writes must make stale again.
            default: {
                const Placed want = Reference(t);
                ASSERT_TRUE(t.position().Equals(want.position)) << "step " << step;
                ASSERT_TRUE(t.rotation().Equals(want.rotation)) << "step " << step;
                ASSERT_TRUE(t.lossyScale().Equals(want.scale)) << "step " << step;
            }
        }
    }
}

TEST_F(WorldHardeningTest, WorldCallsFromAWorkerThreadStopWithTheCallNamed) {
    // In this style the child process runs the test program afresh instead of going on from a
    // fork, which suits statements that start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::thread worker([] { GameObject::Create("FromWorker"); });
            worker.join();
        },
        "World::CreateObject called on thread .*, not on the main thread");
    EXPECT_DEATH(
        {
            std::thread worker([] { SceneManager::Main().LoadScene("S"); });
            worker.join();
        },
        "SceneManager::LoadScene called on thread");
}

}  // namespace

namespace {
// Unloads its own scene from OnDestroyed while later destroys of that scene wait in the same pass.
struct Unloader : Component {
    void OnDestroyed() override {
        // Looks the scene up by name and copes with null, so nothing happens if it is already
        // gone. Otherwise the scene that owns this component is unloaded from inside the
        // component's own callback.
        if (Scene* s = World::Main().FindScene("S")) World::Main().UnloadScene(*s);
    }
};

TEST_F(WorldHardeningTest, AnUnloadDuringTheDestroyPassDropsTheRestOfThatScenesQueue) {
    std::vector<GameObject*> objects;
    LoadScene("S", [&](Scene& s) {
        objects.push_back(&s.CreateObject("U"));
        objects.back()->AddComponent<Unloader>();
        for (int i = 0; i < 3; ++i) objects.push_back(&s.CreateObject("After"));
    });
    // A second scene stays loaded, so the unload of S leaves a survivor that can be checked.
    LoadScene("Other", [](Scene&) {}, LoadMode::Additive);
    Frames(1);
    // U is queued first, so its OnDestroyed unloads S while the three "After" objects are still
    // waiting. Their entries must be dropped with the scene, since they would otherwise lead to
    // objects that are gone.
    for (GameObject* o : objects) Destroy(*o);
    Frames(2);
    EXPECT_EQ(world().FindScene("S"), nullptr);
    EXPECT_NE(world().FindScene("Other"), nullptr);
}
}  // namespace

namespace {
// Re-parents an object from OnDestroyed, in the same destroy pass that already released one of
// that object's children (its child list still names the child until the pass ends).
struct Reparenter : Component {
    static inline GameObject* object = nullptr;
    static inline GameObject* newParent = nullptr;
    // Follows both pointers unchecked, so they must be set before the object holding this
    // component is destroyed.
    void OnDestroyed() override { object->transform().SetParent(&newParent->transform()); }
};

TEST_F(WorldHardeningTest, AMoveToAnotherSceneInTheDestroyPassLeavesReleasedChildrenBehind) {
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* mover = nullptr;
    std::vector<GameObject*> others;
    LoadScene("A", [&](Scene& s) {
        parent = &s.CreateObject("Parent");
        child = &s.CreateObject("Child", parent);
        for (int i = 0; i < 3; ++i) others.push_back(&s.CreateObject("Other" + std::to_string(i)));
        mover = &s.CreateObject("Mover");
        mover->AddComponent<Reparenter>();
    });
    GameObject* target = nullptr;
    LoadScene("B", [&](Scene& s) { target = &s.CreateObject("Target"); }, LoadMode::Additive);
    Frames(1);
    Reparenter::object = parent;
    Reparenter::newParent = target;
    // The order matters: Child is released first, then Mover's OnDestroyed moves Parent into B
    // while Parent's child list still names Child.
    Destroy(*child);
    Destroy(*mover);
    Frames(2);
    ASSERT_TRUE(parent->alive());
    EXPECT_EQ(parent->scene(), world().FindScene("B"));
    // The released child must neither travel to B with Parent nor stay in its child list once the
    // pass is over.
    EXPECT_EQ(parent->transform().childCount(), 0);
    std::vector<std::string> inA;
    for (GameObject* o : world().SceneOrder(*world().FindScene("A"))) inA.push_back(o->name());
    // Parent has left and Child and Mover are destroyed, so the three bystanders remain, in the
    // order they were made.
    EXPECT_EQ(inA, (std::vector<std::string>{"Other0", "Other1", "Other2"}));
    for (GameObject* o : others) EXPECT_EQ(o->scene(), world().FindScene("A"));
}
}  // namespace

namespace {
// Not a Component itself. The types below inherit it second, so its part does not start where
// their Component part does and a pointer to it has to be adjusted.
struct Hurtable {
    virtual ~Hurtable() = default;
    int hits = 0;
};
struct Foe : Component, Hurtable {};
struct Crate : Component, Hurtable {
    double weight = 2;
};
struct Plain : Component {};
}  // namespace

// Lookups by a second base find that base's part on every object, the first time and again
// (the cast is remembered per type), and nothing where no component has it.
TEST_F(WorldHardeningTest, ComponentLookupsThroughASecondBaseFindThatPart) {
    Scene& s = LoadScene("Parts", [](Scene&) {});
    GameObject& a = s.CreateObject("A");
    GameObject& b = s.CreateObject("B");
    GameObject& c = s.CreateObject("C");
    // Added ahead of Foe, so the lookup on A must pass over a component without the part before it
    // finds the right one.
    a.AddComponent<Plain>();
    Foe& foe = a.AddComponent<Foe>();
    Crate& crate = b.AddComponent<Crate>();
    c.AddComponent<Plain>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(a.GetComponent<Hurtable>(), static_cast<Hurtable*>(&foe));
        EXPECT_EQ(b.GetComponent<Hurtable>(), static_cast<Hurtable*>(&crate));
        EXPECT_EQ(std::as_const(b).GetComponent<Hurtable>(), static_cast<const Hurtable*>(&crate));
        EXPECT_EQ(c.GetComponent<Hurtable>(), nullptr);
        EXPECT_EQ(b.GetComponents<Component>().size(), 2u);  // its Transform and the crate
        // Foe and Crate share both bases, yet a Foe must not be taken for a Crate.
        EXPECT_EQ(a.GetComponent<Crate>(), nullptr);
    }
    // Writes through the pointer that was looked up and reads through the component itself; a
    // wrongly adjusted pointer would change some other memory and leave foe.hits at 0.
    a.GetComponent<Hurtable>()->hits = 3;
    EXPECT_EQ(foe.hits, 3);
}
