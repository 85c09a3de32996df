/*
 * Sends simulated pointer input at screen pixels into small UI trees and checks which object takes
 * it, which handlers run and in what order. The fixture pins the screen size and builds its
 * canvases without a scaler, so box coordinates and pointer positions are the same numbers.
 * Pointer state carries over from call to call within a test, so the enter and exit events
 * expected at one step depend on where the pointer was before. Results are read back through click
 * counters, lists filled by listeners, the shared journal and the fixture's log.
 */
#include <gtest/gtest.h>

#include "engine/device/DeviceProfile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/scene/Operations.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using TestSupport::Journal;

namespace {

// Writes "<object>.<event>" into the journal.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    void OnPointerDown(PointerEventData&) override { Journal().push_back(name() + ".Down"); }
    void OnPointerUp(PointerEventData&) override { Journal().push_back(name() + ".Up"); }
    void OnPointerClick(PointerEventData&) override { Journal().push_back(name() + ".Click"); }
    void OnPointerEnter(PointerEventData&) override { Journal().push_back(name() + ".Enter"); }
    void OnPointerExit(PointerEventData&) override { Journal().push_back(name() + ".Exit"); }
};

using Lines = std::vector<std::string>;

class PointerEventsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Device::SetScreenSize(1000, 2000);
    }

    static Canvas& MakeCanvas(const std::string& name, int order = 0, const std::string& layer = "Default") {
        GameObject& o = GameObject::Create(name);
        o.AddComponent<RectTransform>();
        auto& c = o.AddComponent<Canvas>();
        c.sortingOrder = order;
        c.sortingLayerName = layer;
        return c;
    }

    // A raycast-target image whose bottom-left corner is at (x, y) in pixels (canvas scale 1).
    static GameObject& MakeBox(const std::string& name, Transform& parent, float x, float y, float w, float h) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetParent(&parent, false);
        auto& r = o.AddComponent<RectTransform>();
        // Anchors and pivot all sit at the bottom-left corner, so the anchored position is the
        // box's own corner and the size delta is its full size. With anchors spread apart, the
        // parent's size would be added to the delta.
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({0, 0});
        r.SetPivot({0, 0});
        r.SetAnchoredPosition({x, y});
        r.SetSizeDelta({w, h});
        o.AddComponent<Image>();
        return o;
    }

    static Button& MakeButton(const std::string& name, Transform& parent, float x, float y, float w, float h,
                              int* clicks) {
        auto& b = MakeBox(name, parent, x, y, w, h).AddComponent<Button>();
        // The lambda holds a copy of the pointer, not of the counter, so the counter must outlive
        // the clicks sent to this button. The tests pass the address of a local that lives to the
        // end of the test.
        b.onClick.Add([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(PointerEventsTest, ClickInsideAButtonRaisesOnClick) {
    Canvas& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton("Play", canvas.transform(), 100, 100, 200, 100, &clicks);
    PointerEvents::Click({150, 150});
    EXPECT_EQ(clicks, 1);
    // The button covers x 100 to 300 and y 100 to 200, so this is its far corner and still counts
    // as inside. The next two points miss by one pixel, one to the right and one below.
    PointerEvents::Click({300, 200});  // on the edge
    EXPECT_EQ(clicks, 2);
    PointerEvents::Click({301, 150});
    PointerEvents::Click({150, 99});
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerEventsTest, TheTopmostTargetTakesThePointer) {
    Canvas& low = MakeCanvas("Low", 0);
    int a = 0, b = 0, c = 0, d = 0;
    Button& first = MakeButton("A", low.transform(), 0, 0, 100, 100, &a);
    MakeButton("B", low.transform(), 50, 50, 100, 100, &b);
    // A covers 0 to 100 and B covers 50 to 150 on both axes, so (75, 75) lies in both and only the
    // drawing order decides.
    PointerEvents::Click({75, 75});  // the later sibling draws above
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(0, 1));
    first.transform().SetAsLastSibling();
    PointerEvents::Click({75, 75});
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(1, 1));

    Canvas& high = MakeCanvas("High", 10);
    MakeButton("C", high.transform(), 0, 0, 100, 100, &c);
    // Puts the low canvas after the high one in scene order, so that C can win the next click by
    // its sorting order of 10 alone.
    low.transform().SetAsLastSibling();
    PointerEvents::Click({75, 75});  // a higher sorting order wins over scene order
    EXPECT_EQ(c, 1);

    Canvas& ui = MakeCanvas("Overlay", -5, "UI");
    MakeButton("D", ui.transform(), 0, 0, 100, 100, &d);
    PointerEvents::Click({75, 75});  // a later sorting layer wins over any order
    EXPECT_EQ(d, 1);
    // The hits come front to back: the layer decides first (D), then the sorting order (C before
    // the order 0 canvas), then the sibling order. A precedes B because it was made the last
    // sibling above.
    const auto hits = PointerEvents::RaycastAll({75, 75});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].gameObject->name(), "D");
    EXPECT_EQ(hits[1].gameObject->name(), "C");
    EXPECT_EQ(hits[2].gameObject->name(), "A");
    EXPECT_EQ(hits[3].gameObject->name(), "B");
}

TEST_F(PointerEventsTest, CanvasGroupsAndTargetFlagsDecideWhatIsHit) {
    Canvas& canvas = MakeCanvas("Canvas");
    int below = 0, above = 0;
    MakeButton("Below", canvas.transform(), 0, 0, 100, 100, &below);
    // Both buttons cover the same square, so a click that does not reach this one shows up in the
    // count of the one below, unless this one swallowed it.
    Button& top = MakeButton("Above", canvas.transform(), 0, 0, 100, 100, &above);
    auto& group = top.gameObject().AddComponent<CanvasGroup>();

    group.blocksRaycasts = false;  // the pointer passes through to the button below
    PointerEvents::Click({50, 50});
    EXPECT_EQ(std::make_pair(below, above), std::make_pair(1, 0));

    group.blocksRaycasts = true;
    group.interactable = false;  // still hit, so it swallows the click, but does not act
    PointerEvents::Click({50, 50});
    EXPECT_EQ(std::make_pair(below, above), std::make_pair(1, 0));
    EXPECT_EQ(top.currentSelectionState(), SelectionState::Disabled);

    group.interactable = true;
    // Without a raycast target the button is passed through although it is interactable again, so
    // the lower count goes from 1 to 2.
    top.gameObject().GetComponent<Image>()->raycastTarget = false;
    PointerEvents::Click({50, 50});
    EXPECT_EQ(below, 2);

    top.gameObject().GetComponent<Image>()->raycastTarget = true;
    top.gameObject().SetActive(false);
    PointerEvents::Click({50, 50});
    EXPECT_EQ(below, 3);
    top.gameObject().SetActive(true);
    // Turning off the button itself acts like a non-interactable group: it is still hit, so
    // neither count moves. An inactive object, as in the step before, lets the click through.
    top.SetInteractable(false);
    PointerEvents::Click({50, 50});
    EXPECT_EQ(std::make_pair(below, above), std::make_pair(3, 0));
    top.SetInteractable(true);
    PointerEvents::Click({50, 50});
    EXPECT_EQ(above, 1);
}

TEST_F(PointerEventsTest, EventsBubbleToTheNearestHandlerAndClickNeedsTheSameTarget) {
    Canvas& canvas = MakeCanvas("Canvas");
    GameObject& a = MakeBox("A", canvas.transform(), 0, 0, 100, 100);
    a.AddComponent<Recorder>();
    MakeBox("Icon", a.transform(), 10, 10, 20, 20);  // no handler of its own
    GameObject& b = MakeBox("B", canvas.transform(), 200, 0, 100, 100);
    b.AddComponent<Recorder>();

    PointerEvents::Click({15, 15});
    EXPECT_EQ(Journal(), (Lines{"A.Enter", "A.Down", "A.Up", "A.Click"}));
    // Hovered() reports the object that was hit, here the icon covering 10 to 30, and not the
    // parent whose handler took the events.
    EXPECT_EQ(PointerEvents::Hovered(), &canvas.transform().GetChild(0)->GetChild(0)->gameObject());

    Journal().clear();
    // The pointer goes from the icon to A's own area. A was already entered through its child, so
    // no second A.Enter appears.
    PointerEvents::Down({50, 50});
    // The release goes to A, which took the press, and not to B under the pointer. The hover
    // change from A to B follows after it, which fixes the order of the four lines.
    PointerEvents::Up({250, 50});  // released over another object: no click
    EXPECT_EQ(Journal(), (Lines{"A.Down", "A.Up", "A.Exit", "B.Enter"}));

    Journal().clear();
    PointerEvents::Move({500, 500});
    EXPECT_EQ(Journal(), (Lines{"B.Exit"}));
    EXPECT_FALSE(PointerEvents::IsPointerOverGameObject());
}

TEST_F(PointerEventsTest, SelectableStateFollowsThePointer) {
    Canvas& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton("Play", canvas.transform(), 0, 0, 100, 100, &clicks);
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal);
    PointerEvents::Move({50, 50});
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Highlighted);
    PointerEvents::Down({50, 50});
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Pressed);
    PointerEvents::Up({50, 50});
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Highlighted);
    PointerEvents::Down({50, 50});
    // The hover is forgotten with the press: the state after reactivation is Normal, not
    // Highlighted, although the pointer was last at (50, 50).
    button.gameObject().SetActive(false);  // deactivation forgets the press
    button.gameObject().SetActive(true);
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal);
}

TEST_F(PointerEventsTest, ToggleClicksFlipAndNotifyButQuietSetsDoNot) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& toggle = MakeBox("Sound", canvas.transform(), 0, 0, 100, 100).AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle.onValueChanged.Add([&](bool on) { seen.push_back(on); });
    PointerEvents::Click({50, 50});
    EXPECT_TRUE(toggle.isOn());
    // Turns the toggle off without adding to the list, so the next click turns it on again. The
    // list therefore holds two true values and no false between them.
    toggle.SetIsOnWithoutNotify(false);
    toggle.SetIsOn(false);  // no change, no notice
    PointerEvents::Click({50, 50});
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    toggle.SetInteractable(false);
    PointerEvents::Click({50, 50});
    EXPECT_TRUE(toggle.isOn());
}

TEST_F(PointerEventsTest, ToggleGroupsKeepOneOn) {
    Canvas& canvas = MakeCanvas("Canvas");
    // The group sits on an object of its own. Membership comes from SetGroup, not from the place
    // in the hierarchy.
    auto& group = GameObject::Create("Group").AddComponent<ToggleGroup>();
    auto& a = MakeBox("A", canvas.transform(), 0, 0, 100, 100).AddComponent<Toggle>();
    auto& b = MakeBox("B", canvas.transform(), 200, 0, 100, 100).AddComponent<Toggle>();
    a.SetGroup(&group);
    b.SetGroup(&group);
    std::vector<std::string> seen;
    a.onValueChanged.Add([&](bool on) { seen.push_back(std::string("A=") + (on ? "on" : "off")); });
    b.onValueChanged.Add([&](bool on) { seen.push_back(std::string("B=") + (on ? "on" : "off")); });

    a.SetIsOn(true);
    PointerEvents::Click({250, 50});
    EXPECT_FALSE(a.isOn());
    EXPECT_TRUE(b.isOn());
    // The toggle that loses its place reports before the one that takes it: A=off comes ahead of
    // B=on.
    EXPECT_EQ(seen, (Lines{"A=on", "A=off", "B=on"}));

    // While allowSwitchOff is false, clicking the toggle that is on leaves it on. Once the flag is
    // set, the same click turns it off and the group may have none on.
    PointerEvents::Click({250, 50});  // the last one on stays on
    EXPECT_TRUE(b.isOn());
    group.allowSwitchOff = true;
    PointerEvents::Click({250, 50});
    EXPECT_FALSE(b.isOn());
    EXPECT_FALSE(group.AnyTogglesOn());
}

// Receiver for the bindings. It stores both kinds of argument as text in one list, so a single
// comparison shows which operations ran, in what order and with what value.
class Taker : public Component {
public:
    static constexpr const char* kTypeName = "Taker";
    std::vector<std::string> got;
    void Take(std::string text) { got.push_back(std::move(text)); }
    void TakeInt(int n) { got.push_back(std::to_string(n)); }
};

TEST_F(PointerEventsTest, ClickBindingsCallNamedOperationsWithTheirArgument) {
    AddOperation<&Taker::Take>("Take");
    AddOperation<&Taker::TakeInt>("TakeInt");
    Canvas& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton("Play", canvas.transform(), 0, 0, 100, 100, &clicks);
    GameObject& receiver = GameObject::Create("Receiver");
    auto& taker = receiver.AddComponent<Taker>();
    EventBinding text;
    text.target = Ref<GameObject>(receiver);
    text.component = "Taker";
    text.operation = "Take";
    text.stringArgument = "go";
    // The copies keep the target, the component and the string "go"; only the differing fields are
    // replaced. The number binding thus carries both "go" and 7, and receives 7 because TakeInt
    // takes an int.
    EventBinding missing = text;
    missing.operation = "Nope";
    EventBinding number = text;
    number.operation = "TakeInt";
    number.intArgument = 7;
    // The unknown operation stands in the middle on purpose: it is logged as an error, and the
    // binding after it must still run.
    button.onClickBindings = {text, missing, number};

    PointerEvents::Click({50, 50});
    EXPECT_EQ(clicks, 1);  // code handlers first, then the bindings in order
    EXPECT_EQ(taker.got, (Lines{"go", "7"}));
    EXPECT_TRUE(log->Has(LogType::Error, "Event binding 'Taker.Nope' on 'Receiver' has no receiver"));
}

TEST_F(PointerEventsTest, AThrowingHandlerIsLoggedAndTheOthersRun) {
    class Thrower : public Component, public IPointerClickHandler {
    public:
        void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    Canvas& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    GameObject& o = MakeBox("Play", canvas.transform(), 0, 0, 100, 100);
    // Both components handle the click on the same object, so the exception must be caught per
    // handler for the button's listener to run at all.
    o.AddComponent<Thrower>();  // runs first
    o.AddComponent<Button>().onClick.Add([&] { ++clicks; });
    PointerEvents::Click({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log->CountContaining(LogType::Exception, "boom"), 1u);
}

}  // namespace
