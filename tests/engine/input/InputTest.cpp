/*
 * Checks how raw input becomes what a game reads: keys and axes, touches, enhanced-touch fingers,
 * UI pointer events and named joysticks. Tests feed changes through Input::SetKey,
 * Input::FeedTouch or Input::SetStick; key and touch changes wait until the next frame samples
 * them, so a feed is followed by Frames before its effect is checked. The same sampled touches
 * drive the touch list, the finger listeners and the pointer events on UI objects. Listeners write
 * to a shared journal or a local list, which the tests compare to prove order as well as number of
 * calls.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/DeviceProfile.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using TestSupport::Journal;

namespace {

// Fixes the screen size so that touch positions in pixels and the boxes built by MakeBox share one
// known coordinate range.
class InputTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, so that the screen size is applied to an engine that
        // is ready.
        EngineTest::SetUp();
        Device::SetScreenSize(1000, 2000);
    }
    // A raycast-target image with its bottom-left corner at (x, y) pixels on a fresh canvas.
    static GameObject& MakeBox(const std::string& name, float x, float y, float w, float h) {
        // A canvas for each box keeps boxes independent of one another, and the test gets back the
        // box, not the canvas.
        GameObject& c = GameObject::Create(name + "Canvas");
        c.AddComponent<RectTransform>();
        c.AddComponent<Canvas>();
        GameObject& o = GameObject::Create(name);
        o.transform().SetParent(&c.transform(), false);
        auto& r = o.AddComponent<RectTransform>();
        // With both anchors and the pivot at the parent's bottom-left corner, the anchored
        // position is the box's own corner and the size delta is its plain size. A box at (100,
        // 100) sized 200 by 200 then covers 100 to 300 both ways, so a touch at (150, 150) hits
        // it.
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({0, 0});
        r.SetPivot({0, 0});
        r.SetAnchoredPosition({x, y});
        r.SetSizeDelta({w, h});
        // The image is what pointer raycasts hit; without a graphic the box would take no touches.
        o.AddComponent<Image>();
        return o;
    }
};

// Keys fed between frames show at the next sampling: held while down, down and up for one frame.
TEST_F(InputTest, KeysAreHeldAndGoDownAndUpForOneFrame) {
    // One row is one frame: the changes fed before it, then the three answers expected after it.
    struct Frame {
        std::vector<std::pair<KeyCode, bool>> feed;
        bool held, down, up;
    };
    // The rows depend on each other, since whether W is held carries over from row to row. In the
    // sixth, press and release fall between two samplings: the key is not held afterwards, yet
    // down and up both show, so a quick tap is not lost.
    const Frame frames[] = {
        {{{KeyCode::W, true}}, true, true, false},
        {{}, true, false, false},
        {{{KeyCode::W, true}}, true, false, false},  // already held: no second down
        {{{KeyCode::W, false}}, false, false, true},
        {{}, false, false, false},
        {{{KeyCode::W, true}, {KeyCode::W, false}}, false, true, true},  // both in one frame
        {{{KeyCode::W, false}}, false, false, false},
    };
    int i = 0;
    for (const Frame& f : frames) {
        // All changes of a row go in before the single sampling, in the order listed.
        for (auto [k, d] : f.feed) Input::SetKey(k, d);
        Frames(1);
        EXPECT_EQ(Input::GetKey(KeyCode::W), f.held) << "frame " << i;
        EXPECT_EQ(Input::GetKeyDown(KeyCode::W), f.down) << "frame " << i;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::W), f.up) << "frame " << i;
        EXPECT_FALSE(Input::GetKey(KeyCode::S));
        ++i;
    }
    // None and a value outside the known keys both read as not held.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
}

TEST_F(InputTest, AxesReadTheKeysRawAndSmoothedOnRealTime) {
    Input::SetKey(KeyCode::D, true);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-6f);  // 3 per second, one 1/60 s frame
    // Twenty frames of 0.05 in all reach exactly full deflection.
    Frames(19);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-6f);
    // The other way: snap to 0 first, then move.
    Input::SetKey(KeyCode::D, false);
    // Arrow keys and letter keys drive the same axis. After the snap to 0, one frame of movement
    // gives -0.05, not the 0.95 a plain slide down from 1 would give.
    Input::SetKey(KeyCode::LeftArrow, true);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-6f);
    // Both directions held cancel out; released, the value falls back to 0.
    Input::SetKey(KeyCode::D, true);
    // The value was -0.05 and moves back by 0.05 in a frame, so one frame brings it to 0.
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-6f);
    // Two keys for up against one for down still cancel: a direction counts once however many of
    // its keys are held, otherwise the raw value would be 1. For the same reason it is 1, not 2,
    // once S is let go.
    Input::SetKey(KeyCode::UpArrow, true);
    Input::SetKey(KeyCode::S, true);
    Input::SetKey(KeyCode::W, true);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    Input::SetKey(KeyCode::S, false);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // Time scale does not slow the axes.
    Time::SetTimeScale(0);
    Input::SetKey(KeyCode::UpArrow, false);
    Input::SetKey(KeyCode::W, false);
    // The value has to fall back to 0 although scaled time stands still.
    Frames(20);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    // An axis that is not set up reads 0 and logs an error.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_TRUE(log->Has(LogType::Error, "Input axis 'Mouse X' is not set up."));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesWithDeltas) {
    // Finger 3 is fed first on purpose: the list is sorted by finger index, so finger 1 is at
    // position 0 and finger 3 at position 1 from here on.
    Input::FeedTouch(3, TouchPhase::Began, {100, 200});
    Input::FeedTouch(1, TouchPhase::Began, {500, 600});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);  // finger order
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // Nothing is fed for this frame, so touches that have begun turn stationary by themselves.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Input::FeedTouch(3, TouchPhase::Moved, {130, 180});
    // Two moves before one sampling merge into one. The delta runs from the last sampled position,
    // (100, 200) to (140, 170), which is (40, -30) and not the (10, -10) of the second move.
    Input::FeedTouch(3, TouchPhase::Moved, {140, 170});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_TRUE(Input::GetTouch(1).deltaPosition.Equals({40, -30}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // A touch that ends or is cancelled stays in the list for one more frame, so that its last
    // phase can be read, and is gone in the next.
    Input::FeedTouch(3, TouchPhase::Ended, {140, 170});
    Input::FeedTouch(1, TouchPhase::Canceled, {500, 600});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    // Fed for a finger that is not down: ignored with a warning; an index out of range: an error.
    Input::FeedTouch(7, TouchPhase::Moved, {1, 1});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(log->Has(LogType::Warning, "Touch 7 Moved ignored: that finger is not down."));
    // Asking for a touch that is not there returns one with finger 0 and logs an error. It is the
    // only error here, because the ignored move is logged as a warning.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(log->CountOfType(LogType::Error), 1u);
}

TEST_F(InputTest, EnhancedTouchCountsItsEnablesAndOnlyThenRaisesFingers) {
    std::vector<std::string> seen;
    // The number of active fingers is recorded inside the call, to show what a listener sees at
    // that moment.
    EnhancedTouch::onFingerDown().Add([&](const Finger& f) {
        seen.push_back("down " + std::to_string(f.index) + " " + std::to_string(EnhancedTouch::activeFingers().size()));
    });
    EnhancedTouch::onFingerUp().Add([&](const Finger& f) { seen.push_back("up " + std::to_string(f.index)); });
    Input::FeedTouch(0, TouchPhase::Began, {10, 10});
    Frames(1);
    // The listeners are registered already, but nothing is raised while enhanced touch is off.
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(EnhancedTouch::activeFingers().empty());
    EXPECT_EQ(Input::touchCount(), 1);  // the plain touches are always there
    // Enabling is counted: two enables and one disable leave a count of 1, so it is still on.
    EnhancedTouch::Enable();
    EnhancedTouch::Enable();
    EnhancedTouch::Disable();
    EXPECT_TRUE(EnhancedTouch::enabled());
    // Finger 0 went down before enhanced touch was switched on and is still listed as active,
    // though no down call was made for it.
    ASSERT_EQ(EnhancedTouch::activeFingers().size(), 1u);
    Input::FeedTouch(2, TouchPhase::Began, {30, 40});
    Input::FeedTouch(0, TouchPhase::Ended, {10, 10});
    Frames(1);
    // The lower finger does not come first here: the down of finger 2 precedes the up of finger 0.
    // During the down call both fingers are active, so the ending finger leaves the list only
    // later.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 2 2", "up 0"}));
    ASSERT_EQ(EnhancedTouch::activeFingers().size(), 1u);
    EXPECT_TRUE(EnhancedTouch::activeFingers()[0].screenPosition.Equals({30, 40}));
    // The first of these brings the count to 0. The second has nothing to undo: it logs a warning,
    // and the count stays at 0 instead of going negative.
    EnhancedTouch::Disable();
    EnhancedTouch::Disable();
    EXPECT_EQ(EnhancedTouch::enableCount(), 0);
    EXPECT_TRUE(log->Has(LogType::Warning, "EnhancedTouch.Disable: enhanced touch is not enabled."));
}

// A touch is the UI pointer of its finger: began and ended on a button clicks it; a cancelled
// touch lifts the pointer without a click.
TEST_F(InputTest, TouchesDrivePointerEventsAndACancelNeverClicks) {
    GameObject& box = MakeBox("Jump", 100, 100, 200, 200);
    int clicks = 0;
    box.AddComponent<Button>().onClick.Add([&] { ++clicks; });
    Input::FeedTouch(4, TouchPhase::Began, {150, 150});
    Frames(1);
    // The release is 10 pixels away on both axes but still on the button, so it counts as a click.
    Input::FeedTouch(4, TouchPhase::Ended, {160, 160});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    Input::FeedTouch(4, TouchPhase::Began, {150, 150});
    Frames(1);
    Input::FeedTouch(4, TouchPhase::Canceled, {150, 150});
    Frames(1);
    // Still 1 from the first touch, so the cancelled one added no click.
    EXPECT_EQ(clicks, 1);
}

// The order in which entries are added matters in this test, both for the expected calls and for
// the resize further down.
TEST_F(InputTest, EventTriggerEntriesRunInOrderAndOwnerBoundListenersEndWithTheirOwner) {
    GameObject& box = MakeBox("Jump", 100, 100, 200, 200);
    auto& trigger = box.AddComponent<EventTrigger>();
    GameObject& owner = GameObject::Create("Owner");
    // The finger index arrives as the pointer id, which is why the journal shows "down 2".
    trigger.Add(EventTriggerType::PointerDown, [&](PointerEventData& d) {
        Journal().push_back("down " + std::to_string(d.pointerId));
        // Added while handling: first called by the next event.
        trigger.Add(EventTriggerType::PointerDown, [](PointerEventData&) { Journal().push_back("late"); });
    });
    // This entry is tied to another object and must fall silent when that object is destroyed,
    // although it stays in the list.
    trigger.Add(EventTriggerType::PointerDown, owner, [](PointerEventData&) { Journal().push_back("owned"); });
    trigger.Add(EventTriggerType::PointerUp, [](PointerEventData&) { Journal().push_back("up"); });
    trigger.Add(EventTriggerType::PointerClick, [](PointerEventData&) { Journal().push_back("click"); });
    Input::FeedTouch(2, TouchPhase::Began, {150, 150});
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"down 2", "owned"}));
    Input::FeedTouch(2, TouchPhase::Ended, {150, 150});
    Frames(1);
    // On release the up entry runs before the click entry.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"down 2", "owned", "up", "click"}));
    Journal().clear();
    World::Main().Destroy(owner);
    // Four entries were added above and the first down appended a fifth. Cutting back to four
    // removes it, as it would otherwise answer the next down and hide whether the owned entry
    // stayed silent.
    trigger.triggers.resize(4);  // drop the late entries of the first down
    Input::FeedTouch(2, TouchPhase::Began, {150, 150});
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"down 2"}));
    // A trigger that destroys its own object mid-list stops there.
    Input::FeedTouch(2, TouchPhase::Ended, {150, 150});
    Frames(1);
    Journal().clear();
    trigger.triggers.clear();
    trigger.Add(EventTriggerType::PointerDown, [&](PointerEventData&) {
        // The journal entry is written before the destroy, since the box, its trigger and this
        // listener may all be on their way out afterwards.
        Journal().push_back("first");
        World::Main().Destroy(box);
    });
    trigger.Add(EventTriggerType::PointerDown, [](PointerEventData&) { Journal().push_back("second"); });
    Input::FeedTouch(2, TouchPhase::Began, {150, 150});
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"first"}));
}

TEST_F(InputTest, EventTriggerEntriesAreSceneDataAndCopyWithTheirBindings) {
    GameObject& source = GameObject::Create("Source");
    auto& trigger = source.AddComponent<EventTrigger>();
    // An entry holds two kinds of reaction: callback bindings, plain data naming a component and
    // an operation, and listeners added from code. Both are filled here so that the copy can be
    // checked for each.
    EventTrigger::Entry entry;
    entry.eventID = EventTriggerType::PointerUp;
    entry.callback.push_back({});
    entry.callback.back().component = "Button";
    entry.callback.back().operation = "Press";
    entry.AddListener([](PointerEventData&) {});
    trigger.triggers.push_back(entry);
    // The copy must carry the event and its bindings, which are scene data, but not the code
    // listener.
    GameObject* copy = Instantiate(source);
    ASSERT_TRUE(copy);
    auto* copied = copy->GetComponent<EventTrigger>();
    ASSERT_TRUE(copied);
    ASSERT_EQ(copied->triggers.size(), 1u);
    EXPECT_EQ(copied->triggers[0].eventID, EventTriggerType::PointerUp);
    ASSERT_EQ(copied->triggers[0].callback.size(), 1u);
    EXPECT_EQ(copied->triggers[0].callback[0].operation, "Press");
    EXPECT_TRUE(copied->triggers[0].listeners.empty()) << "code-added listeners belong to the source";
}

TEST_F(InputTest, JoysticksAreFoundByNameAndAScriptedStickOutlivesThem) {
    // The name is set after the component has been added, so Find has to go by the current name
    // and not by what it was at creation.
    auto make = [](const std::string& name) -> Joystick& {
        auto& j = GameObject::Create("Stick").AddComponent<Joystick>();
        j.registeredName = name;
        return j;
    };
    Joystick& a = make("PlayerMove");
    Joystick& b = make("PlayerMove");
    make("Camera");
    // Two joysticks share the name, and the one registered first wins.
    EXPECT_EQ(Joystick::Find("PlayerMove"), &a);
    EXPECT_EQ(Joystick::Find(""), nullptr);
    EXPECT_EQ(Joystick::Find("Nope"), nullptr);
    // Disabling takes a joystick out of the lookup, and the next of the same name takes its place.
    a.SetEnabled(false);
    EXPECT_EQ(Joystick::Find("PlayerMove"), &b);
    a.SetEnabled(true);
    EXPECT_EQ(Joystick::Find("PlayerMove"), &b) << "registered again, after b";
    // (3, 4) has length 5 and is cut to length 1, giving (0.6, 0.8).
    b.SetValue({3, 4});
    EXPECT_NEAR(b.Horizontal(), 0.6f, 1e-6f);
    EXPECT_NEAR(b.Vertical(), 0.8f, 1e-6f);
    // A scripted value is kept under the stick's name and goes before the joystick's own value.
    Input::SetStick("PlayerMove", {0, -1});
    EXPECT_TRUE(b.Direction().Equals({0, -1}));
    b.interactable = false;
    // A joystick that is not interactable reads zero even while a script drives its name.
    EXPECT_TRUE(b.Direction().Equals({0, 0}));
    // A new joystick of the name (a respawned panel) reads the same scripted value.
    World::Main().Destroy(a.gameObject());
    World::Main().Destroy(b.gameObject());
    // Both joysticks are gone and the name finds nothing, but the scripted value remains with
    // Input.
    Frames(1);
    EXPECT_EQ(Joystick::Find("PlayerMove"), nullptr);
    Joystick& c = make("PlayerMove");
    EXPECT_EQ(Joystick::Find("PlayerMove"), &c);
    EXPECT_TRUE(c.Direction().Equals({0, -1}));
    // With the scripted value cleared the joystick falls back to its own, which was never moved
    // from zero.
    Input::ClearStick("PlayerMove");
    EXPECT_TRUE(c.Direction().Equals({0, 0}));
}

// Hostile listeners: one feeds, samples again and switches enhanced touch off inside the raise.
TEST_F(InputTest, FingerListenersMayFeedResampleAndDisableDuringTheRaise) {
    EnhancedTouch::Enable();
    int downs = 0;
    EnhancedTouch::onFingerDown().Add([&](const Finger& f) {
        ++downs;
        // The nested sampling calls this listener again for finger 5; returning here keeps it from
        // feeding and sampling without end.
        if (f.index != 0) return;
        Input::FeedTouch(5, TouchPhase::Began, {1, 1});
        Input::Sample();
        // Enabled once, so this one call switches it off while finger 1 still waits to be raised.
        EnhancedTouch::Disable();
    });
    Input::FeedTouch(0, TouchPhase::Began, {10, 10});
    Input::FeedTouch(1, TouchPhase::Began, {20, 20});
    Frames(1);
    // Finger 0 gives the first call and finger 5 the second. Finger 1 was fed before the frame,
    // but its turn comes after the disable.
    EXPECT_EQ(downs, 2) << "finger 5 in the nested sampling, then nothing once disabled";
    EXPECT_FALSE(EnhancedTouch::enabled());
    Frames(1);
    // Fingers 0, 1 and 5 are all still down: switching enhanced touch off silences the listeners
    // and leaves the plain touches alone.
    EXPECT_EQ(Input::touchCount(), 3);
}

}  // namespace
