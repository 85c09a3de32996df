/*
 * Builds scenes around a UISystem and checks how it shows, hides and reuses panels, resolves their
 * ids, plays their presets and switches its camera. LoadSystem makes the canvas tree and sets the
 * system's references while the scene is built. Shown panels are copies of registry templates:
 * loadPanels holds the copies, and hiddenPanels holds one queue of idle copies per id, from which
 * a later show takes one back. Tweens and waits advance with Frames, where 60 frames make a
 * second. The singleton tests also rely on static state that outlives a scene and is reset between
 * fixtures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ui/CanvasFollowDevice.h"
#include "core/ui/GameCamera.h"
#include "core/ui/SamplePanels.h"
#include "core/ui/UIAnimationPreset.h"
#include "core/ui/UIButton.h"
#include "core/ui/UIPanel.h"
#include "core/ui/UIPanelSingleton.h"
#include "core/ui/UISO.h"
#include "core/ui/UISystem.h"
#include "core/ui/UiRegistration.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace Vankit::UISystem;
using Engine::LogType;
using Engine::Vector2;
using Engine::Vector3;

namespace {

std::string Fixtures() { return TestSupport::CoreFixturesRoot(); }

// Lets a preset built in code stand where the system or a panel expects a loaded asset, so no
// preset file is needed.
Engine::Asset<UIAnimationPreset> Preset(std::shared_ptr<UIAnimationPreset> p) {
    return Engine::Asset<UIAnimationPreset>(std::move(p), "code/preset");
}

// A preset whose show and hide are both linear tweens of the given kind.
std::shared_ptr<UIAnimationPreset> LinearPreset(UIAnimationType type, float seconds = 0.2f) {
    auto p = std::make_shared<UIAnimationPreset>();
    // Walks over both settings by pointer, so the changes land in the preset itself and show and
    // hide can't drift apart.
    for (UIAnimationSettings* s : {&p->showSettings, &p->hideSettings}) {
        s->animationType = type;
        s->duration = seconds;
        s->easeType = Engine::Ease::Linear;
    }
    return p;
}

// An empty registry path means none is loaded. Layers are made in the order Menu, Popup, Overlay,
// so a count of 2 leaves out Overlay. The count must stay within 0 to 3.
struct RigOptions {
    std::string registry = "PanelTests/Registry";
    int layers = 3;
    bool mainCanvas = true;
    Engine::Asset<UIAnimationPreset> preset = {};
    float wait = 0;
    bool camera = false;
};

class PanelSystemTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPanelTypes(Engine::TypeRegistry::Main());
        // Registry paths such as "PanelTests/Registry" are resolved below this root, so it has to
        // be set before LoadSystem loads one.
        Engine::SceneManager::Main().SetAssetsRoot(Fixtures());
    }

    // A system with a main canvas and `layers` layer canvases (Menu, Popup, Overlay order).
    UISystem& LoadSystem(RigOptions o = {}, const std::string& scene = "UI") {
        // Filled in by the builder callback, which LoadScene runs before it returns; the reference
        // handed back belongs to the loaded scene and goes with it at the next load.
        UISystem* system = nullptr;
        LoadScene(scene, [&](Engine::Scene& s) {
            auto& root = s.CreateObject("UISystem");
            Engine::GameObject* main = nullptr;
            if (o.mainCanvas) {
                main = &s.CreateObject("MainCanvas", &root);
                main->AddComponent<Engine::RectTransform>();
                main->AddComponent<Engine::Canvas>();
                const char* names[] = {"Menu", "Popup", "Overlay"};
                // The names array has three entries, so a larger count would read past its end.
                for (int i = 0; i < o.layers; ++i) {
                    auto& layer = s.CreateObject(names[i], main);
                    auto& rect = layer.AddComponent<Engine::RectTransform>();
                    rect.SetAnchoredPosition({33, 44});  // undone by the stretch
                    layer.AddComponent<Engine::Canvas>();
                }
            }
            Engine::Camera* cam = nullptr;
            // Without the camera option the pointer stays null and the system gets an empty camera
            // reference.
            if (o.camera) cam = &s.CreateObject("UICamera").AddComponent<Engine::Camera>();
            system = &root.AddComponent<UISystem>();
            // All references are set inside the builder, right after the component is added, so
            // that they are in place for the system's own start-up.
            if (main) system->_mainCanvas = Engine::Ref<Engine::Canvas>(main->GetComponent<Engine::Canvas>());
            if (!o.registry.empty()) system->_uiSO = Engine::Resources::Load<UISO>(o.registry);
            system->defaultAnimationPreset = o.preset;
            system->_uiCamera = Engine::Ref<Engine::Camera>(cam);
            system->SetTimeWaitActiveCamera(o.wait);
        });
        return *system;
    }

    // Null means that no queue exists for the id, which differs from a queue that is empty because
    // its copies are showing. Idle reports 0 for both, so tests that care about the difference ask
    // Queue.
    static const UISystem::PanelQueue* Queue(const UISystem& system, const std::string& id) {
        auto it = system.hiddenPanels().find(id);
        return it == system.hiddenPanels().end() ? nullptr : &it->second;
    }
    static std::size_t Idle(const UISystem& system, const std::string& id) {
        const auto* q = Queue(system, id);
        return q ? q->size() : 0;
    }
};

// A panel class no registry row has.
class UnknownPanel : public UIPanel {
public:
    // With no instance and no template to match, this name becomes the panel id, and it is what
    // the refusal message in the log shows.
    static constexpr const char* kTypeName = "UnknownPanel";
};

// ---- set-up ---------------------------------------------------------------------------------

TEST_F(PanelSystemTest, LayerCanvasesAreStretchedAndDrawOnTheUiLayerWithTheCamera) {
    UISystem& system = LoadSystem({.camera = true});
    const int ui = Engine::Layers::NameToLayer("UI");
    EXPECT_EQ(system.mainCanvas()->sortingLayerName, "UI");
    EXPECT_EQ(system.mainCanvas()->gameObject().layer(), ui);
    const UIPanelType types[] = {UIPanelType::Menu, UIPanelType::Popup, UIPanelType::Overlay};
    // The index does double duty: it picks the panel type and the child of the main canvas, so the
    // loop also proves that layers map to children in order.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Engine::Canvas* layer = system.LayerCanvas(types[i]);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(&layer->transform(), system.mainCanvas()->transform().GetChild(i));
        auto* rect = layer->GetComponent<Engine::RectTransform>();
        EXPECT_EQ(rect->anchorMin(), Vector2(0, 0));
        EXPECT_EQ(rect->anchorMax(), Vector2(1, 1));
        // The rig placed the layer at (33, 44), so zero here is the system's work and not a
        // default left in place.
        EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 0));
        EXPECT_EQ(rect->sizeDelta(), Vector2(0, 0));
        EXPECT_EQ(layer->renderMode(), Engine::RenderMode::ScreenSpaceCamera);
        EXPECT_EQ(layer->worldCamera.get(), system.uiCamera());
        EXPECT_TRUE(layer->overrideSorting);
        EXPECT_TRUE(layer->vertexColorAlwaysGammaSpace);
        EXPECT_EQ(layer->sortingLayerName, "UI");
        EXPECT_EQ(layer->gameObject().layer(), ui);
    }
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

// ---- show, hide, reuse ----------------------------------------------------------------------

TEST_F(PanelSystemTest, ShowHideShowReusesOneInstanceWithTheLatestCallbacks) {
    UISystem& system = LoadSystem();
    std::vector<std::string> calls;
    // The returned callback copies the label, because the parameter is gone by the time a panel
    // calls back, but refers to the vector, which must outlive the panel calls.
    auto note = [&calls](std::string what) { return [&calls, what](UIPanel* p) { calls.push_back(what + ":" + p->ID); }; };

    SamplePopup* first = system.ShowPanel<SamplePopup>(note("show1"), note("hide1"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(system.IsShowing<SamplePopup>());
    EXPECT_EQ(system.loadPanels().size(), 1u);
    // The first show already creates the id's queue; it stays empty while the single copy is on
    // screen.
    ASSERT_NE(Queue(system, "SamplePopup"), nullptr);
    EXPECT_EQ(Idle(system, "SamplePopup"), 0u);
    // The template's own layer, not the registry row's.
    EXPECT_EQ(first->transform().parent(), &system.LayerCanvas(UIPanelType::Popup)->transform());
    EXPECT_EQ(first->gameObject().name(), "Popup(Clone)");

    system.HidePanel<SamplePopup>();
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_FALSE(system.IsShowing<SamplePopup>());
    EXPECT_EQ(Idle(system, "SamplePopup"), 1u);

    // A show replaces both callbacks, a null included. If the old hide callback were kept, the
    // hide below would add a second "hide1" to the list.
    SamplePopup* again = system.ShowPanel<SamplePopup>(note("show2"), nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(system.loadPanels().size(), 1u);
    EXPECT_EQ(Idle(system, "SamplePopup"), 0u);
    system.HidePanel<SamplePopup>();  // the new hide callback is null
    EXPECT_EQ(calls, (std::vector<std::string>{"show1:SamplePopup", "hide1:SamplePopup", "show2:SamplePopup"}));
    // The panel is hidden by now, yet both lookups still return it: they go by the loaded copies,
    // not by what is on screen.
    EXPECT_EQ(system.GetPanel<SamplePopup>(), first);
    EXPECT_EQ(system.GetDisplayedPanels<SamplePopup>().size(), 1u);
    // The only errors are the fixture registry's broken row.
    EXPECT_EQ(log->CountOfType(LogType::Error), log->CountContaining(LogType::Error, "Registry entry 'Broken'"));
}

TEST_F(PanelSystemTest, ASecondShowIsRefusedWhileAdditiveShowsStackCopiesOnTop) {
    UISystem& system = LoadSystem();
    SamplePopup* first = system.ShowPanel<SamplePopup>();
    ASSERT_NE(first, nullptr);
    // A plain show does not stack: with the one copy on screen and none idle it returns null and
    // leaves that copy as it was.
    EXPECT_EQ(system.ShowPanel<SamplePopup>(), nullptr);
    EXPECT_TRUE(log->Has(LogType::Log, "[UISystem] [Info] Panel SamplePopup is not found or already showing"));
    EXPECT_TRUE(first->gameObject().activeSelf());

    // The additive show makes a new copy although one is showing. Both carry the same ID and so
    // share one queue.
    SamplePopup* second = system.ShowPanelAdditive<SamplePopup>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->ID, "SamplePopup");
    EXPECT_EQ(system.loadPanels().size(), 2u);
    const auto& siblings = system.LayerCanvas(UIPanelType::Popup)->transform().children();
    EXPECT_EQ(siblings.back(), &second->transform());  // drawn above the earlier one

    // Bringing an idle one back puts it on top again.
    system.HidePanel<SamplePopup>();
    // The typed hide reaches both copies at once, so the queue goes from 0 to 2. The next show
    // takes one of them, which keeps the number of loaded copies at 2.
    EXPECT_EQ(Idle(system, "SamplePopup"), 2u);
    SamplePopup* reused = system.ShowPanel<SamplePopup>();
    EXPECT_EQ(siblings.back(), &reused->transform());
    EXPECT_EQ(system.loadPanels().size(), 2u);
}

TEST_F(PanelSystemTest, HidingAHiddenPanelChangesNothing) {
    UISystem& system = LoadSystem();
    int hides = 0;
    // The counter shows whether a repeated hide runs the callback again; the queue size below
    // shows whether it hands the same copy back twice, which would let two shows share one object.
    UIPanel* panel = system.ShowPanel<SamplePopup>(nullptr, [&hides](UIPanel*) { ++hides; });
    ASSERT_NE(panel, nullptr);
    system.HidePanel<SamplePopup>();
    system.HidePanel<SamplePopup>();
    system.HidePanel(*panel);  // the hand-back itself queues once
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(Idle(system, "SamplePopup"), 1u);
}

TEST_F(PanelSystemTest, AHideTweenKeepsThePanelShowingUntilItEndsAndARepeatedHideRestartsIt) {
    // At 60 frames a second the 0.2 s tween lasts 12 frames; the frame counts below are chosen
    // around that number.
    UISystem& system = LoadSystem({.preset = Preset(LinearPreset(UIAnimationType::Scale, 0.2f))});
    int hides = 0;
    UIPanel* panel = system.ShowPanel<SamplePopup>(nullptr, [&hides](UIPanel*) { ++hides; });
    ASSERT_NE(panel, nullptr);
    // Longer than the 12 frames of the show tween, so the hide starts from a settled panel.
    Frames(20);
    panel->Hide();
    // Half-way through the hide: the panel still counts as showing and is not yet in the idle
    // queue.
    Frames(6);
    EXPECT_TRUE(system.IsShowing<SamplePopup>());
    EXPECT_EQ(Idle(system, "SamplePopup"), 0u);
    panel->Hide();  // kills the running hide; its completion never runs
    // 6 + 8 = 14 frames after the first hide, past its 12, but 8 after the second. The panel still
    // showing proves that the first tween was stopped.
    Frames(8);
    EXPECT_TRUE(system.IsShowing<SamplePopup>());
    // 18 frames after the second hide, so it has ended. The callback ran once although Hide was
    // called twice.
    Frames(10);
    EXPECT_FALSE(system.IsShowing<SamplePopup>());
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(Idle(system, "SamplePopup"), 1u);
}

TEST_F(PanelSystemTest, LayerAndGlobalHidesTouchOnlyShowingPanels) {
    UISystem& system = LoadSystem();
    // Asking for the base class gives the panel with the id "overlay", which lands on the Overlay
    // layer; the popup below gives a second layer to tell apart.
    UIPanel* overlay = system.ShowPanel<UIPanel>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->ID, "overlay");
    SamplePopup* popup = system.ShowPanel<SamplePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(system.IsAnyPanelShowing(UIPanelType::Overlay));
    EXPECT_FALSE(system.IsAnyPanelShowing(UIPanelType::Menu));

    // Hiding by type is limited to that layer, so the popup stays on screen.
    system.HidePanel(UIPanelType::Overlay);
    EXPECT_FALSE(system.IsAnyPanelShowing(UIPanelType::Overlay));
    EXPECT_TRUE(system.IsAnyPanelShowing(UIPanelType::Popup));

    system.DestroyAllPanels();  // hides, destroys nothing
    EXPECT_FALSE(system.IsAnyPanelShowing(UIPanelType::Popup));
    EXPECT_TRUE(popup->alive());
    EXPECT_EQ(Idle(system, "overlay"), 1u);
    // The overlay was already hidden when the global hide ran. A count of 1 and not 2 shows that
    // it wasn't queued a second time.
    EXPECT_EQ(Idle(system, "SamplePopup"), 1u);
}

TEST_F(PanelSystemTest, APanelPlacedByHandStaysActiveAfterItsHide) {
    SamplePopup* placed = nullptr;
    UISystem& system = LoadSystem();
    // The object is created directly and not by a show, so it is no copy of a template. Its Hide
    // therefore neither deactivates the object nor opens a queue under its ID.
    auto& o = Engine::GameObject::Create("Placed");
    o.AddComponent<Engine::RectTransform>();
    placed = &o.AddComponent<SamplePopup>();
    placed->ID = "placed";
    placed->Hide();
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(Queue(system, "placed"), nullptr);
}

// ---- ids and the registry ----------------------------------------------------------------------

TEST_F(PanelSystemTest, PanelIdsResolveFromInstancesThenTemplatesThenTheClassName) {
    // The three lookups run before anything is shown, so no instance can answer them and the
    // result comes from a template or the class name.
    UISystem& system = LoadSystem({.registry = "PanelTests/SingletonRegistry"});
    EXPECT_EQ(system.GetPanelId<SampleMenu>(), "menu");          // a template of exactly SampleMenu
    EXPECT_EQ(system.GetPanelId<SampleUI>(), "SampleUI");        // none: the class name
    EXPECT_EQ(system.GetPanelId<SamplePopup>(), "SamplePopup");  // a template without an ID: the class name
    SamplePopup* popup = system.ShowPanel<SamplePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ID, "SamplePopup");  // the copy of an ID-less template takes the resolved id
    // Only the live copy is renamed, so the new answer below can't come from the template or the
    // class name.
    popup->ID = "renamed";
    EXPECT_EQ(system.GetPanelId<SamplePopup>(), "renamed");  // a loaded instance comes first
}

TEST_F(PanelSystemTest, AKeyedTemplateOfAnotherClassIsShownOnceAndItsCopyReused) {
    UISystem& system = LoadSystem();
    // Found by key only: the copy is a SampleUI stored under its own ID.
    EXPECT_EQ(system.ShowPanel<SampleMenu>(), nullptr);
    EXPECT_TRUE(log->Has(LogType::Error, "[UISystem] [Error] Panel ui_main is not of type SampleMenu"));
    // The show returned null because of the type, but the copy had been made by then and stays
    // loaded.
    ASSERT_EQ(system.loadPanels().size(), 1u);
    UIPanel* copy = system.loadPanels()[0].get();
    // Compares the exact dynamic type; a dynamic_cast would also accept a class derived from
    // SampleUI.
    EXPECT_TRUE(typeid(*copy) == typeid(SampleUI));
    EXPECT_TRUE(copy->gameObject().activeSelf());  // shown all the same
    EXPECT_EQ(system.GetPanelId<SampleMenu>(), "ui_main");
    EXPECT_TRUE(system.IsShowing<SampleMenu>());

    // This null has another cause than the first: the copy is already on screen, so the show is
    // refused before the type matters, and the log line differs.
    EXPECT_EQ(system.ShowPanel<SampleMenu>(), nullptr);
    EXPECT_TRUE(log->Has(LogType::Log, "[UISystem] [Info] Panel ui_main is not found or already showing"));
    // The hide goes by the resolved id "ui_main" and not by the C++ type, so asking for SampleMenu
    // reaches the SampleUI copy.
    system.HidePanel<SampleMenu>();
    EXPECT_FALSE(copy->gameObject().activeSelf());
    system.ShowPanel<SampleMenu>();
    EXPECT_TRUE(copy->gameObject().activeSelf());
    EXPECT_EQ(system.loadPanels().size(), 1u);  // no new copy at any show
    // Its own class finds it through the class test.
    EXPECT_EQ(system.GetPanelId<SampleUI>(), "ui_main");
}

TEST_F(PanelSystemTest, BadRegistryRowsAndUnknownPanelsAreLoggedAndTheRestStillWorks) {
    UISystem& system = LoadSystem();
    EXPECT_EQ(system.ShowPanel<SampleUI>() != nullptr, true);  // past the broken and empty rows
    // Checks for at least one report, since the number of times the row is looked at, and so
    // reported, is not part of what the test fixes.
    EXPECT_GE(log->CountContaining(LogType::Error, "template 'prefabs/PanelTests/NoPanel' has no UIPanel component"), 1u);
    // Drops the registry errors, so the check below sees what the unknown panel alone writes.
    log->Clear();
    EXPECT_EQ(system.ShowPanel<UnknownPanel>(), nullptr);
    EXPECT_TRUE(log->Has(LogType::Log, "[UISystem] [Info] Panel UnknownPanel is not found or already showing"));
    EXPECT_NE(system.ShowPanel<SamplePopup>(), nullptr);
}

TEST_F(PanelSystemTest, MissingCanvasesOrRegistryAreLoggedNeverFatal) {
    struct Case {
        const char* name;
        RigOptions options;
        const char* error;
    };
    // Each case takes away one part that a show needs and names the error expected for it; the
    // three messages differ, so a maintainer can tell the causes apart in a log.
    const std::vector<Case> cases = {
        {"no overlay layer", {.layers = 2}, "[UISystem] [Error] Panel overlay cannot be made: no layer canvas for Overlay"},
        {"no main canvas", {.mainCanvas = false}, "[UISystem] [Error] UISystem has no main canvas: no panel can be shown"},
        {"no registry", {.registry = ""}, "[UISystem] [Error] UISystem has no panel registry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message from an earlier case could satisfy the checks of a later one.
        log->Clear();
        UISystem& system = LoadSystem(c.options, std::string("UI ") + c.name);
        EXPECT_EQ(system.ShowPanel<UIPanel>(), nullptr);
        EXPECT_TRUE(log->Has(LogType::Error, c.error));
        // The id in the refusal depends on how far the lookup got: with a registry the template
        // gives "overlay", without one the class name is left.
        EXPECT_TRUE(log->Has(LogType::Log, std::string("[UISystem] [Info] Panel ") +
                                               (c.options.registry.empty() ? "UIPanel" : "overlay") +
                                               " is not found or already showing"));
        // The query must also cope with a layer or main canvas that isn't there, and answers
        // false.
        EXPECT_FALSE(system.IsAnyPanelShowing(UIPanelType::Overlay));
    }
}

// ---- presets ------------------------------------------------------------------------------------

TEST_F(PanelSystemTest, ShowWithoutATweenAppliesTheShowEndStateOrRestoresTheRecordedOne) {
    struct Case {
        const char* name;
        bool preset;
        bool relative;
        Vector3 scale;
        Vector2 position;
    };
    // The recorded state is scale 1 at (10, 20). With type None the preset's end scale (2, 2, 1)
    // applies in both cases, but its end position (-7, 9) just when the move is absolute; a
    // relative one goes back to (10, 20).
    const std::vector<Case> cases = {
        {"no preset anywhere", false, true, {1, 1, 1}, {10, 20}},
        {"type None, relative", true, true, {2, 2, 1}, {10, 20}},
        {"type None, absolute", true, false, {2, 2, 1}, {-7, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty for the first case, so neither the system nor the panel has a preset and the
        // recorded state is used.
        Engine::Asset<UIAnimationPreset> preset = {};
        if (c.preset) {
            auto p = LinearPreset(UIAnimationType::None);
            p->showSettings.endScale = {2, 2, 1};
            p->showSettings.useRelativeMove = c.relative;
            p->showSettings.endPosition = {-7, 9};
            preset = Preset(p);
        }
        UISystem& system = LoadSystem({.preset = preset}, std::string("UI ") + c.name);
        SamplePopup* popup = system.ShowPanel<SamplePopup>();
        ASSERT_NE(popup, nullptr);
        auto* rect = popup->GetComponent<Engine::RectTransform>();
        // Disturbs the panel with values found in no case, so that the results below must come
        // from the second show. Without this, a show that did nothing could pass the first case.
        rect->SetLocalScale({3, 3, 3});
        rect->SetAnchoredPosition({99, 99});
        system.HidePanel<SamplePopup>();
        system.ShowPanel<SamplePopup>();
        EXPECT_EQ(rect->localScale(), c.scale);
        EXPECT_EQ(rect->anchoredPosition(), c.position);
        // The state is applied directly; no tween may be left running that could change it in a
        // later frame.
        EXPECT_FALSE(popup->showTween().IsActive());
    }
}

TEST_F(PanelSystemTest, MoveTweensStartAndEndWhereTheDirectionSays) {
    // Panel 200 x 100 at (10, 20), pivot centre, on a layer 1080 x 2400 (the portrait screen).
    struct Case {
        // Relative sides start just off the layer: half the layer plus half the panel, so Left is
        // -(540 + 100) = -640 and Top is 1200 + 50 = 1250, with the other axis kept from (10, 20).
        // A hide swaps the two ends.
        MoveDirection direction;
        bool relative;
        bool hide;
        Vector2 start, end;
    };
    // Differs from the recorded (10, 20), so a case shows which of the two positions its tween
    // used.
    const Vector2 endPos{5, 7};
    // Custom stands apart. Relative, it ignores both configured positions and runs between the
    // recorded (10, 20) and a point 500 lower, swapped for a hide. Absolute, it runs from
    // startPosition to endPosition for show and hide alike.
    const std::vector<Case> cases = {
        {MoveDirection::Left, true, false, {-640, 20}, endPos},   {MoveDirection::Left, true, true, endPos, {-640, 20}},
        {MoveDirection::Right, true, false, {640, 20}, endPos},   {MoveDirection::Right, true, true, endPos, {640, 20}},
        {MoveDirection::Top, true, false, {10, 1250}, endPos},    {MoveDirection::Bottom, true, true, endPos, {10, -1250}},
        {MoveDirection::Custom, true, false, {10, -480}, {10, 20}}, {MoveDirection::Custom, true, true, {10, 20}, {10, -480}},
        {MoveDirection::Custom, false, false, {-3, -4}, endPos},  {MoveDirection::Custom, false, true, {-3, -4}, endPos},
    };
    UISystem& system = LoadSystem();
    auto& o = Engine::GameObject::Create("Slide");
    // The false keeps the local values unchanged by the new parent, so the position set below is
    // relative to the layer.
    o.transform().SetParent(&system.LayerCanvas(UIPanelType::Popup)->transform(), false);
    auto& rect = o.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({200, 100});
    rect.SetAnchoredPosition({10, 20});
    // The panel is added last, when the object is already parented and placed: the assertion below
    // needs the parent canvas to be found, and the cases expect (10, 20) as the recorded position.
    auto& panel = o.AddComponent<SamplePopup>();
    ASSERT_EQ(panel.parentCanvas.get(), system.LayerCanvas(UIPanelType::Popup));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.direction)) + (c.relative ? " relative" : " absolute") +
                     (c.hide ? " hide" : " show"));
        UIAnimationSettings s;
        s.animationType = UIAnimationType::Move;
        s.duration = 0.1f;
        s.easeType = Engine::Ease::Linear;
        s.moveDirection = c.direction;
        s.useRelativeMove = c.relative;
        s.startPosition = {-3, -4};
        s.endPosition = endPos;
        bool done = false;
        // The settings and the flag live on the stack of this loop pass. The tween takes 6 frames
        // and the loop runs 10, so it is over before they go out of scope.
        panel.PlayPresetAnimation(&s, [&done] { done = true; }, c.hide);
        // The start is applied by the call itself, before any frame runs, so the panel can't flash
        // at its old place.
        EXPECT_EQ(rect.anchoredPosition(), c.start);
        Frames(10);
        EXPECT_TRUE(done);
        EXPECT_EQ(rect.anchoredPosition(), c.end);
        // Puts the panel back to (10, 20); otherwise the next case would begin where this one
        // ended.
        panel.RestoreOriginalState();
    }
}

TEST_F(PanelSystemTest, ScaleTweensHonourDelayAndUnscaledTime) {
    UISystem& system = LoadSystem();
    auto p = LinearPreset(UIAnimationType::Scale, 0.1f);
    // Delay plus tween make 0.5 + 0.1 = 0.6 s, or 36 frames. The checks at 20 and 40 frames fall
    // on either side of that.
    p->showSettings.delay = 0.5f;
    p->showSettings.useUnscaledTime = false;
    Engine::GameObject& o = Engine::GameObject::Create("Delayed");
    o.transform().SetParent(&system.LayerCanvas(UIPanelType::Menu)->transform(), false);
    auto& rect = o.AddComponent<Engine::RectTransform>();
    auto& panel = o.AddComponent<SamplePopup>();
    panel.customAnimationPreset = Preset(p);  // overrides the system's (none)
    // Shown directly and not through the system. The start scale of 0 applies at once, so the
    // panel is invisible throughout its delay.
    panel.Show();
    EXPECT_EQ(rect.localScale(), Vector3(0, 0, 0));
    Frames(20);
    EXPECT_EQ(rect.localScale(), Vector3(0, 0, 0));  // still in its delay
    Frames(20);
    EXPECT_EQ(rect.localScale(), Vector3(1, 1, 1));
}

// ---- camera --------------------------------------------------------------------------------------

TEST_F(PanelSystemTest, TheCameraWaitKeepsTheUiCameraOffForItsTime) {
    // The two frame counts bracket the moment of switching. For 0.5 s the camera must be off after
    // 28 frames and on after 31, which leaves some slack around frame 30.
    struct Case {
        float wait;
        int stillOff;  // frames after the load that still find the camera off
        int untilOn;   // further frames until it is on
    };
    // A negative wait ends with the first frame's end; 0.5 s is 30 frames.
    for (const Case& c : std::vector<Case>{{0, 0, 0}, {-1, 0, 1}, {0.5f, 28, 3}}) {
        SCOPED_TRACE(c.wait);
        // Each wait gets its own scene and system, so a countdown from an earlier case can't
        // switch this camera.
        UISystem& system = LoadSystem({.wait = c.wait, .camera = true}, "UI " + std::to_string(c.wait));
        Engine::Camera* camera = system.uiCamera();
        // A wait of exactly 0 leaves the camera on from the start; any other value, negative ones
        // included, turns it off first.
        EXPECT_EQ(camera->enabled(), c.wait == 0);
        Frames(c.stillOff);
        EXPECT_EQ(camera->enabled(), c.wait == 0);
        Frames(c.untilOn);
        EXPECT_TRUE(camera->enabled());
    }
}

TEST_F(PanelSystemTest, RemovingTheWaitEnablesTheCameraAtOnceAndForGood) {
    // 5 s would be 300 frames. No frame is run before the next camera check, so the camera can be
    // on there just because the wait was removed.
    UISystem& system = LoadSystem({.wait = 5, .camera = true});
    EXPECT_FALSE(system.uiCamera()->enabled());
    system.RemoveWaitTimeActiveCamera();
    EXPECT_TRUE(system.uiCamera()->enabled());
    EXPECT_EQ(system.TimeWaitActiveCamera(), 0);
    system.SetGameCamera(system.uiCamera());  // a restart with no wait leaves it on
    Frames(2);
    EXPECT_TRUE(system.uiCamera()->enabled());
}

TEST_F(PanelSystemTest, AGameCameraBecomesTheUiCameraOfTheSceneSystem) {
    UISystem* system = nullptr;
    Engine::Camera* sceneCamera = nullptr;
    CanvasFollowDevice* fitter = nullptr;
    // The references to the canvas and the fitter are set by hand, but the system gets no camera:
    // the GameCamera component has to supply it.
    LoadScene("Cam", [&](Engine::Scene& s) {
        auto& root = s.CreateObject("UISystem");
        auto& main = s.CreateObject("MainCanvas", &root);
        main.AddComponent<Engine::RectTransform>();
        main.AddComponent<Engine::Canvas>();
        fitter = &main.AddComponent<CanvasFollowDevice>();
        system = &root.AddComponent<UISystem>();
        system->_mainCanvas = Engine::Ref<Engine::Canvas>(main.GetComponent<Engine::Canvas>());
        system->_canvasFollowDevice = Engine::Ref<CanvasFollowDevice>(fitter);
        auto& cam = s.CreateObject("Camera");
        sceneCamera = &cam.AddComponent<Engine::Camera>();
        cam.AddComponent<GameCamera>();
    });
    // No frame is run between the load and these checks, so the whole hand-over, from GameCamera
    // to the system and on to the fitter and the main canvas, is done when LoadScene returns.
    EXPECT_EQ(system->uiCamera(), sceneCamera);
    EXPECT_EQ(fitter->Camera(), sceneCamera);
    EXPECT_FLOAT_EQ(fitter->Aspect(), 1080.0f / 2400.0f);  // re-fitted at once
    EXPECT_EQ(system->mainCanvas()->worldCamera.get(), sceneCamera);

    // Without a UISystem in the scene nothing is made.
    LoadScene("Bare", [&](Engine::Scene& s) { s.CreateObject("Camera").AddComponent<GameCamera>(); });
    // The load also removed the system of the previous scene, so the search comes back empty;
    // GameCamera logs a warning and makes no system of its own.
    EXPECT_EQ(Engine::World::Main().FindFirstOfType<UISystem>(), nullptr);
    EXPECT_TRUE(log->Has(LogType::Warning, "[UISystem] [Warning] GameCamera: the scene has no UISystem"));
}

// ---- singleton panels -------------------------------------------------------------------------

TEST_F(PanelSystemTest, TheFirstSingletonCopyIsTheInstanceAndPendingCallbacksStayPending) {
    std::vector<SampleMenu*> seen;
    // There is no instance yet, so the call returns null and keeps the callback until the first
    // copy appears. The scene and the system are loaded after that, which shows that the request
    // needs neither.
    EXPECT_EQ(SampleMenu::Instance([&seen](SampleMenu* m) { seen.push_back(m); }), nullptr);
    UISystem& system = LoadSystem({.registry = "PanelTests/SingletonRegistry"});
    SampleMenu* menu = system.ShowPanel<SampleMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(SampleMenu::Instance(), menu);
    EXPECT_TRUE(SampleMenu::IsInstanceValid());
    EXPECT_EQ(seen, std::vector<SampleMenu*>{menu});

    // A later copy neither replaces the instance nor destroys itself.
    SampleMenu* extra = system.ShowPanelAdditive<SampleMenu>();
    // The additive show is a valid way to get a second copy of a singleton panel: it stays alive
    // as an ordinary panel, while Instance goes on returning the first.
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->alive());
    EXPECT_EQ(SampleMenu::Instance(), menu);
    EXPECT_EQ(seen.size(), 1u);

    // With a live instance the callback runs at once.
    SampleMenu* direct = nullptr;
    // Nothing is shown after this call, so the pointer can be filled in just by an immediate call.
    SampleMenu::Instance([&direct](SampleMenu* m) { direct = m; });
    EXPECT_EQ(direct, menu);

    // The next scene's copy takes the destroyed one's place, and the first pending callback
    // (replaced by none since) runs again.
    seen.clear();
    SampleMenu::Instance([&seen](SampleMenu* m) { seen.push_back(m); });  // with an instance: run, not stored
    // Loading the next scene destroys the old menu, so the instance is invalid until the new
    // system shows a copy.
    UISystem& next = LoadSystem({.registry = "PanelTests/SingletonRegistry"}, "UI next");
    EXPECT_FALSE(SampleMenu::IsInstanceValid());
    SampleMenu* nextMenu = next.ShowPanel<SampleMenu>();
    ASSERT_NE(nextMenu, nullptr);
    EXPECT_EQ(SampleMenu::Instance(), nextMenu);
    // The first entry comes from the immediate call above, the second from the callback registered
    // at the top of the test, which stays stored after it has run and fires again for the new
    // instance.
    EXPECT_EQ(seen, (std::vector<SampleMenu*>{menu, nextMenu}));
}

TEST_F(PanelSystemTest, APendingCallbackRunsOnlyWhileItsOwnerLives) {
    int calls = 0;
    auto& gone = Engine::GameObject::Create("Gone");
    // The second argument ties the callback to an owner; the owner is destroyed before a copy
    // exists, so the callback must be skipped.
    EXPECT_EQ(SampleMenu::Instance([&calls](SampleMenu*) { ++calls; }, Engine::TweenTarget(gone)), nullptr);
    Engine::Destroy(gone);
    UISystem& first = LoadSystem({.registry = "PanelTests/SingletonRegistry"});
    ASSERT_NE(first.ShowPanel<SampleMenu>(), nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(SampleMenu::IsInstanceValid());

    // The new scene takes the first instance with it, so the request below is stored again and not
    // run at once.
    UISystem& second = LoadSystem({.registry = "PanelTests/SingletonRegistry"}, "UI second");
    // Created after the load, so that it belongs to the current scene and is still alive when the
    // menu is shown.
    auto& keeper = Engine::GameObject::Create("Keeper");
    EXPECT_EQ(SampleMenu::Instance([&calls](SampleMenu*) { ++calls; }, Engine::Ref<Engine::GameObject>(&keeper)), nullptr);
    ASSERT_NE(second.ShowPanel<SampleMenu>(), nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(PanelSystemTest, SingletonStateResetsWithTheProcess) {
    UISystem& system = LoadSystem({.registry = "PanelTests/SingletonRegistry"});
    int calls = 0;
    // Registered before the show and so stored; it would fire again for every new instance until
    // the state is reset.
    SampleMenu::Instance([&calls](SampleMenu*) { ++calls; });
    ASSERT_NE(system.ShowPanel<SampleMenu>(), nullptr);
    EXPECT_EQ(calls, 1);
    // Runs the fixture's end and start by hand to act out a new process. The SetUp must follow,
    // because the test framework calls TearDown once more after the body. References from before,
    // such as the system, are not to be used from here on.
    TearDown();
    SetUp();
    EXPECT_FALSE(SampleMenu::IsInstanceValid());
    UISystem& fresh = LoadSystem({.registry = "PanelTests/SingletonRegistry"});
    ASSERT_NE(fresh.ShowPanel<SampleMenu>(), nullptr);
    // A callback that survived the reset would have raised the count to 2 with this new instance.
    EXPECT_EQ(calls, 1);  // the pending callback went with the reset
}

TEST_F(PanelSystemTest, SamplePanelsLogTheirWork) {
    UISystem& system = LoadSystem();
    // The keyed SampleUI copy.
    system.ShowPanel<SampleMenu>();
    // The typed show returns null for this template, as it is of another class, so the copy is
    // fetched from the loaded panels and cast to its real type.
    auto* ui = dynamic_cast<SampleUI*>(system.loadPanels().at(0).get());
    ASSERT_NE(ui, nullptr);
    // Removes what loading and showing wrote, so both messages below must come from DoSomething.
    log->Clear();
    ui->DoSomething();
    EXPECT_TRUE(log->Has(LogType::Log, "[default] [Debug] DoSomething"));
    EXPECT_TRUE(log->Has(LogType::Log, "[default] [Info] DoSomething"));
}

}  // namespace
