/*
 * Drives an Animator through a controller loaded from fixture assets and checks its current state,
 * its normalized time, the events it sends and the messages it logs. The fixture stores named
 * operations on Receiver's type record; when an animation event names one, the operation writes a
 * line to the shared Journal, so firing order can be compared as a list of strings. SetUp
 * registers types and operations first, then loads the controller and builds the object, and
 * clears the Journal last. Some tests step time by hand with Update, others run whole engine
 * frames and rely on the installed Animators hook.
 */
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateUser.h"
#include "engine/anim/Animators.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using TestSupport::Journal;

namespace {

// Receives animation events; notes "<tag>.<op>(<arg>)" in the journal.
struct Receiver : Component {
    static constexpr const char* kTypeName = "Receiver";
    // Tells receivers apart when a test has several; the multi-receiver test uses "r", "s" and
    // "x".
    std::string tag = "r";
    void Note(const std::string& what) { Journal().push_back(tag + "." + what); }
};

// Declares the states it plays (the scene-load check reads them).
struct StateUser : Component, IAnimatorStateUser {
    static constexpr const char* kTypeName = "StateUser";
    std::vector<std::string> states;
    std::vector<std::string> AnimatorStatesUsed() const override { return states; }
    // Binds the serialized field "states" to the vector, so a scene file can list the names that
    // AnimatorStatesUsed then reports.
    static void DeclareFields(Serial::TableBuilder<StateUser>& t) { t.Field("states", &StateUser::states); }
};

// Writes through the key, so a second call with the same name replaces the earlier operation; the
// state-change test uses this to swap in its own "Say". The downcast in the wrapper is unchecked
// and holds because the operation is stored on Receiver's own record.
void AddOperation(std::string name, OperationArgKind kind, std::function<void(Receiver&, const OperationArg&)> fn) {
    RecordOf<Receiver>().operations[std::move(name)] = {
        kind, [fn](Component& c, const OperationArg& a) { fn(static_cast<Receiver&>(c), a); }};
}

// Gives the shortest decimal text of what std::to_string prints with six decimals: 0.25 becomes
// "0.250000" and then "0.25", while 3 becomes "3.000000", "3." and then "3".
std::string FloatText(float f) {
    std::string s = std::to_string(f);
    // The decimal point stops the trimming, so zeros of the whole part survive: "100.000000" is
    // cut to "100." and not to "1".
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Finds the fixtures next to this source file by cutting __FILE__ at its last '/', so
// tests/engine/AnimatorTest.cpp leads to tests/engine/fixtures.
std::string FixtureAssets() {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/fixtures";
}

class AnimatorTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAnimationTypes(TypeRegistry::Main());
        RegisterComponent<StateUser>(TypeRegistry::Main());
        SceneManager::Main().SetAssetsRoot(FixtureAssets());
        Animators::Install();
        AddOperation("Start", OperationArgKind::None, [](Receiver& r, const OperationArg&) { r.Note("Start"); });
        // The declared kind and the type given to std::get have to agree: std::get throws
        // std::bad_variant_access when the variant holds another alternative.
        AddOperation("End", OperationArgKind::Text,
                     [](Receiver& r, const OperationArg& a) { r.Note("End(" + std::get<std::string>(a) + ")"); });
        AddOperation("Hit", OperationArgKind::Int,
                     [](Receiver& r, const OperationArg& a) { r.Note("Hit(" + std::to_string(std::get<int>(a)) + ")"); });
        AddOperation("Say", OperationArgKind::Text,
                     [](Receiver& r, const OperationArg& a) { r.Note("Say(" + std::get<std::string>(a) + ")"); });
        AddOperation("Scale", OperationArgKind::Float,
                     [](Receiver& r, const OperationArg& a) { r.Note("Scale(" + FloatText(std::get<float>(a)) + ")"); });
        controller = Resources::Load<RuntimeAnimatorController>("Anim/Popup");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with the
        // null receiver and animator pointers below.
        ASSERT_TRUE(controller);
        auto& o = world().CreateObject("Popup");
        receiver = &o.AddComponent<Receiver>();
        animator = &o.AddComponent<Animator>();
        animator->SetController(controller);
        Journal().clear();
    }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo().name; }

    Asset<RuntimeAnimatorController> controller;
    // Both pointers refer to components of the "Popup" object made in SetUp; the fixture does not
    // own them.
    Receiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ControllerLoadsFromResourcesWithStatesParametersAndEventArguments) {
    ASSERT_EQ(controller->states.size(), 6u);
    const AnimatorStateData* marker = controller->FindState("Marker");
    ASSERT_NE(marker, nullptr);
    // "late" is first in the loaded list although the Marker test sees it fire last, so the data
    // keeps its own order and the sorting by time shows only when events fire.
    EXPECT_EQ(marker->events[0].argument.value, (decltype(marker->events[0].argument.value){std::string("late")}));
    // This argument stays an int in the data, yet it reaches the Float operation "Scale" and is
    // noted as Scale(3), so the conversion belongs to sending the event and not to loading it.
    EXPECT_TRUE(std::holds_alternative<int>(marker->events[2].argument.value));
    EXPECT_TRUE(std::holds_alternative<float>(marker->events[3].argument.value));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(controller->FindState("Open")->events[1].argument.value));
    EXPECT_TRUE(controller->FindState("Spin")->loop);

    // The default state is named, not the first one; parameters start at their defaults.
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_EQ(info.name, "Idle");
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_FALSE(info.IsName("Open"));
    // The short hash covers the bare state name; the hash lookup below also accepts one made from
    // the name with its layer prefix.
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(animator->GetInteger("level"), 2);
    EXPECT_TRUE(animator->HasState("Close"));
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Base Layer.Close")));
    EXPECT_FALSE(animator->HasState("Gone"));
    // The hash is a signed int and the check value has its top bit set, so the cast yields a
    // negative number.
    EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));  // CRC-32 check value
}

TEST_F(AnimatorTest, BoolTransitionsPlayStatesWhoseEventsFireAtStartAndEndOnce) {
    animator->Update(0.25f);
    EXPECT_EQ(State(), "Idle");
    animator->SetBool("open", true);
    animator->Update(0.25f);  // Idle -> Open; the event at 0 fires on entry
    EXPECT_EQ(State(), "Open");
    // The update that takes the transition also advances the new state by its full 0.25 s. Half
    // the state in 0.25 s means that Open lasts 0.5 s.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Start"}));
    animator->Update(0.25f);  // reaches 1: the end event
    animator->Update(0.25f);
    animator->Update(0.25f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Start", "r.End(open)"}));
    // Four updates of 0.25 s have run in Open, 1 s over a length of 0.5 s. The time goes on
    // counting past 1 in this state, but the end event does not fire again.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 2.0f);

    animator->SetBool("close", true);
    // One step long enough to cover all of Close has to deliver both its start and its end event,
    // in that order. "open" is still true here and does not keep the animator in Open.
    animator->Update(0.5f);
    EXPECT_EQ(State(), "Close");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Start", "r.End(open)", "r.Start", "r.End(close)"}));
}

TEST_F(AnimatorTest, LoopingStateFiresEveryLoopAndTriggerIsConsumedByItsTransition) {
    animator->SetTrigger("hit");
    EXPECT_TRUE(animator->GetBool("hit"));
    animator->Update(0.125f);  // any state -> Spin; 0 .. 0.5 passes the event at 0.5
    EXPECT_EQ(State(), "Spin");
    EXPECT_FALSE(animator->GetBool("hit")) << "the transition consumes its trigger";
    // The event at 0.5 fired when the previous step ended exactly on it and must not fire again
    // now that a step starts there. A step thus includes its end but not its start, and this one
    // fires just the event at 1.5. The step sizes are powers of two, so these bounds are hit
    // without rounding.
    animator->Update(0.25f);  // 0.5 .. 1.5
    animator->Update(0.25f);  // 1.5 .. 2.5: also reaches the exit time 2
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Hit(2)", "r.Hit(2)", "r.Hit(2)"}));
    // Transitions are tested when an update begins. The previous step ran on to 2.5 and fired its
    // event there although it had passed the exit time, so it takes one more update, even of zero
    // length, to leave.
    animator->Update(0);  // exit time passed and level 2 > 1: back to Idle
    EXPECT_EQ(State(), "Idle");

    // A trigger reset before an update takes no transition.
    animator->SetTrigger("hit");
    animator->ResetTrigger("hit");
    animator->Update(0.1f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, StateWithoutClipFiresAllEventsInTimeOrderOnItsFirstUpdateOnly) {
    animator->Play("Marker");
    EXPECT_TRUE(Journal().empty()) << "events wait for the update";
    animator->Update(0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Say(early)", "r.Scale(3)", "r.Scale(0.25)", "r.Say(late)"}));
    // With no clip there is no length to divide by; the state counts as finished after its first
    // update, even one of zero seconds.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
    animator->Update(1);
    EXPECT_EQ(Journal().size(), 4u);
    // The explicit start time is what forces the restart; Play without one leaves a state that is
    // already running as it is.
    animator->Play("Marker", 0, 0);  // restarting fires them again
    animator->Update(0);
    EXPECT_EQ(Journal().size(), 8u);
}

TEST_F(AnimatorTest, EventsReachEveryReceiverOnTheObjectAndReportWhenNoneHasTheOperation) {
    auto& second = animator->gameObject().AddComponent<Receiver>();
    second.tag = "s";
    auto& elsewhere = world().CreateObject("Other").AddComponent<Receiver>();
    elsewhere.tag = "x";
    second.SetEnabled(false);  // disabled components still receive
    animator->Play("Open");
    // A step of zero seconds is enough to fire an event at time 0, because entering a state
    // includes its start.
    animator->Update(0);
    // Receivers on one object are called in the order they were added, and "x" on the other object
    // hears nothing.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Start", "s.Start"}));

    animator->Play("Silent");
    animator->Update(0);
    EXPECT_TRUE(log->Has(LogType::Error, "AnimationEvent 'Nobody' has no receiver"));
}

TEST_F(AnimatorTest, AnEventThatChangesTheStateStopsTheOldStatesRemainingEvents) {
    // Replaces the fixture's "Say" with one that calls Play while the animator is still inside
    // Update, going through Marker's events.
    AddOperation("Say", OperationArgKind::Text, [this](Receiver& r, const OperationArg& a) {
        r.Note("Say(" + std::get<std::string>(a) + ")");
        animator->Play("Idle");
    });
    animator->Play("Marker");
    animator->Update(0);
    // Both Scale events and Say(late) were still due in the same update and are dropped once the
    // state is Idle.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Say(early)"}));
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, PlayErrorsAndRestartRulesLeaveTheAnimatorUsable) {
    animator->Play("Open");
    animator->Update(0.25f);
    animator->Play("Open");  // the default time keeps the running state
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    animator->Play("Open", 0, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);

    // A failed Play, whether for an unknown state or an unknown layer, logs an error and leaves
    // the current state alone; the check for "Open" below covers both.
    animator->Play("Gone");
    EXPECT_TRUE(log->Has(LogType::Error,
                         "Animator on 'Popup': state 'Gone' could not be found in controller 'Popup'."));
    animator->Play("Open", 3);
    EXPECT_TRUE(log->Has(LogType::Error, "Animator on 'Popup': layer 3 does not exist."));
    EXPECT_EQ(State(), "Open");
    animator->SetBool("missing", true);
    EXPECT_TRUE(log->Has(LogType::Warning, "Animator on 'Popup': parameter 'missing' does not exist."));
    animator->SetFloat("open", 1);
    EXPECT_TRUE(log->Has(LogType::Warning, "Animator on 'Popup': SetFloat on parameter 'open', which is a Bool."));

    auto& bare = world().CreateObject("Bare").AddComponent<Animator>();
    bare.Play("Open");
    bare.Update(1);
    EXPECT_TRUE(bare.GetCurrentAnimatorStateInfo().name.empty());
    // Play, Update and the state query on an animator without a controller log this warning once
    // between them, not once per call.
    EXPECT_EQ(log->CountContaining(LogType::Warning, "Animator on 'Bare' has no controller"), 1u);

    // Rebind: default state from its start, parameters back to their defaults.
    animator->SetInteger("level", 9);
    animator->SetBool("open", true);
    animator->Rebind();
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(animator->GetInteger("level"), 2);
    EXPECT_FALSE(animator->GetBool("open"));
}

TEST_F(AnimatorTest, FrameHooksFollowTheUpdateModeTimeScaleAndEnabledFlag) {
    auto& o2 = world().CreateObject("Unscaled");
    o2.AddComponent<Receiver>();
    auto& unscaled = o2.AddComponent<Animator>();
    unscaled.SetController(controller);
    unscaled.updateMode = AnimatorUpdateMode::UnscaledTime;
    auto& o3 = world().CreateObject("Fixed");
    o3.AddComponent<Receiver>();
    auto& fixed = o3.AddComponent<Animator>();
    fixed.SetController(controller);
    fixed.updateMode = AnimatorUpdateMode::Fixed;
    // All three start Spin from 0 together, so later differences come from the update mode, the
    // speed or the enabled flag alone.
    for (Animator* a : {animator, &unscaled, &fixed}) {
        a->SetInteger("level", 0);  // keeps Spin from leaving at its exit time
        a->Play("Spin", 0, 0);
    }
    EXPECT_EQ(Animators::Count(), 3u);

    Frames(15);  // 0.25 s of frames and 12 fixed steps (0.24 s)
    auto t = [](Animator* a) { return a->GetCurrentAnimatorStateInfo().normalizedTime; };
    EXPECT_NEAR(t(animator), 1.0f, 1e-4);
    EXPECT_NEAR(t(&unscaled), 1.0f, 1e-4);
    // Spin lasts 0.25 s, so 15 frames make one full loop, while 12 steps of 0.02 s cover 0.24 s
    // and reach 0.24 / 0.25 = 0.96.
    EXPECT_NEAR(t(&fixed), 0.96f, 1e-4);

    Time::SetTimeScale(0);
    Frames(15);
    EXPECT_NEAR(t(animator), 1.0f, 1e-4) << "a normal animator holds at time scale 0";
    EXPECT_NEAR(t(&unscaled), 2.0f, 1e-4);
    EXPECT_NEAR(t(&fixed), 0.96f, 1e-4) << "no fixed steps at time scale 0";

    Time::SetTimeScale(1);
    animator->SetEnabled(false);
    // Changed while disabled, so it shows only after enabling: 15 frames at double speed add 2
    // loops to the 1 already held. The time spent disabled is not made up.
    animator->speed = 2;
    Frames(15);
    EXPECT_NEAR(t(animator), 1.0f, 1e-4) << "a disabled animator is not updated";
    animator->SetEnabled(true);
    Frames(15);
    EXPECT_NEAR(t(animator), 3.0f, 1e-4);
    // Disabling and enabling again must not register the animator a second time.
    EXPECT_EQ(Animators::Count(), 3u);
}

TEST_F(AnimatorTest, SceneLoadChecksDeclaredStatesAgainstTheController) {
    SceneManager::Main().SetBuildList({"AnimatorStates", "AnimatorMissingState"});
    Scene* ok = SceneManager::Main().LoadNow("AnimatorStates");
    ASSERT_NE(ok, nullptr);
    auto* panelAnimator = world().FindObject("Panel")->GetComponent<Animator>();
    ASSERT_NE(panelAnimator, nullptr);
    EXPECT_EQ(panelAnimator->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(panelAnimator->speed, 2.0f);
    // Compares addresses: the scene file and the fixture's own load have to end up with the same
    // controller object.
    EXPECT_EQ(panelAnimator->controller.get(), controller.get()) << "the controller asset is shared";
    EXPECT_EQ(panelAnimator->GetCurrentAnimatorStateInfo().name, "Idle");

    // The check refuses the whole scene, so the load returns null and the scene loaded before
    // stays active, as the last check on the world shows.
    EXPECT_EQ(SceneManager::Main().LoadNow("AnimatorMissingState"), nullptr);
    EXPECT_TRUE(log->Has(LogType::Error, "scenes/AnimatorMissingState.json: object 'Popup/Panel', component "
                                         "'StateUser': animator controller 'Popup' has no state 'Gone'"));
    EXPECT_EQ(world().ActiveScene()->name(), "AnimatorStates");

    EXPECT_TRUE(Animator::ValidateStates(controller.get(), {"Idle", "Spin"}, "f.json"));
    // Without a controller no declared state can exist, so validation fails and names the state;
    // the third argument becomes the prefix of the message.
    const Result<void> none = Animator::ValidateStates(nullptr, {"Idle"}, "f.json");
    EXPECT_FALSE(none);
    EXPECT_EQ(none.error(), "f.json: no animator controller holds the state 'Idle'");
}

TEST_F(AnimatorTest, InstallIsIdempotentAndReturnsAfterAProcessReset) {
    Animators::Install();
    animator->Play("Spin", 0, 0);
    // The fixture has installed the hook once already. A second hook would advance Spin twice per
    // frame and give 2 here instead of 1.
    Frames(15);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f, 1e-4) << "updated once per frame";

    ProcessState::ResetForTests();
    EXPECT_FALSE(Animators::Installed());
    Animators::Install();
    EXPECT_TRUE(Animators::Installed());
}

}  // namespace
