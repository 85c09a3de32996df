/*
 * Checks how UIButton, UIButtonToggle and ButtonScaler react to simulated pointer input: which
 * settings apply, how scale and colour tweens run, which event key is sent and when a vibration
 * pulse goes out. The helpers build their objects deferred, so that the fields are filled in
 * before the creation step runs. The clickable objects cover the centre of the screen, where the
 * pointer is aimed, so a test that needs several destroys one before it builds the next. Results
 * are read from the components, from listeners on the event dispatcher and from the Android
 * vibrator log, with Frames moving the tweens forward in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/data/VibrationData.h"
#include "core/events/EventDispatcher.h"
#include "core/ui/ButtonScaler.h"
#include "core/ui/IUIButtonEventProvider.h"
#include "core/ui/SamplePanels.h"
#include "core/ui/UIButton.h"
#include "core/ui/UIButtonConfig.h"
#include "core/ui/UIButtonToggle.h"
#include "core/ui/UIEvents.h"
#include "core/ui/UISystem.h"
#include "core/ui/UiRegistration.h"
#include "core/vibration/VibrationManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "platform/android/AndroidRuntime.h"
#include "tests/support/DataTestFixture.h"

using namespace Vankit::UISystem;
using Engine::LogType;
using Engine::Vector2;
using Engine::Vector3;

namespace {

std::string Fixtures() { return TestSupport::CoreFixturesRoot(); }

// Only pressScale differs from the defaults. The asset shares ownership of the settings object, so
// a test can still change it through the returned handle before it builds a button.
Engine::Asset<UIButtonConfig> Config(Vector3 pressScale) {
    auto c = std::make_shared<UIButtonConfig>();
    c->settings.pressScale = pressScale;
    return Engine::Asset<UIButtonConfig>(c, "code/config");
}

// A controller whose buttons draw their numbers from the in-game settings popup's events.
class SettingsController : public Engine::Component, public IUIButtonEventProvider {
public:
    static constexpr const char* kTypeName = "SettingsController";
    std::type_index GetButtonEventEnumType() const override { return typeid(UIEvents::PopupSettingInGameEvents); }
};

const Vector2 kCentre{540, 1200};  // the screen's centre (1080 x 2400), where the button sits

class UIButtonTest : public DataTests::DataStoreTest {
protected:
    // Every test starts with a canvas built in code, since the helpers put their objects under it
    // unless told otherwise.
    void SetUp() override {
        DataStoreTest::SetUp();
        RegisterPanelTypes(Engine::TypeRegistry::Main());
        Engine::SceneManager::Main().SetAssetsRoot(Fixtures());
        canvas = &Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
    }

    // A button object under `parent` (the canvas by default), built before its creation step.
    template <class B = UIButton>
    B& MakeButton(int clickEvent = 0, Engine::GameObject* parent = nullptr, bool engineButton = false,
                  Vector3 scale = {1, 1, 1}, Engine::Asset<UIButtonConfig> config = {}) {
        // Deferred creation leaves a gap in which the scale, event number and override config are
        // set. The creation step needs them in place: it records the original scale and settles
        // the effective settings, which tests read straight after this call.
        Engine::GameObject& o = world().CreateObjectDeferred("Button", parent ? parent : canvas);
        auto& rect = o.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta({200, 100});
        rect.SetLocalScale(scale);
        // Gives the pointer something to hit; the 200 x 100 rect around the screen's centre
        // contains kCentre.
        o.AddComponent<Engine::Image>();
        if (engineButton) o.AddComponent<Engine::Button>();
        B& b = o.AddComponent<B>();
        b.onClickEvent = clickEvent;
        b.overrideConfig = config;
        world().RunCreationBatch({&o});
        return b;
    }
    // Returns the current scale, in mid-tween too. The component's object must have a
    // RectTransform, as the result of the lookup is not checked.
    static Vector3 ScaleOf(const Engine::Component& c) { return c.GetComponent<Engine::RectTransform>()->localScale(); }
    // Records the buttons sent under `key`.
    std::shared_ptr<std::vector<UIButton*>> Listen(const std::string& key) {
        // The list is shared between the listener and the caller, so it stays alive for as long as
        // either of them holds it.
        auto sent = std::make_shared<std::vector<UIButton*>>();
        Vankit::Core::EventDispatcher::Instance().AddListener(
            key, canvas, "sent", std::function<void(UIButton*)>([sent](UIButton* b) { sent->push_back(b); }));
        return sent;
    }
    // Reads the log and empties it, so each call returns just the pulses since the previous one.
    static std::vector<std::string> Vibrations() {
        auto out = Platform::Android::AndroidRuntime::VibratorLog();
        Platform::Android::AndroidRuntime::ClearVibratorLog();
        return out;
    }

    Engine::GameObject* canvas = nullptr;
};

// ---- settings -------------------------------------------------------------------------------

TEST_F(UIButtonTest, SettingsComeFromTheOverrideThenTheNearestProviderThenTheSystemThenDefaults) {
    // Three different scales mark the three sources, but the check below compares addresses, so an
    // equal copy would not pass for the shared record.
    auto systemConfig = Config({0.8f, 0.8f, 1});
    auto panelConfig = Config({0.7f, 0.7f, 1});
    auto ownConfig = Config({0.6f, 0.6f, 1});
    struct Case {
        const char* name;
        bool system, panel, panelConfigSet, own;
        const UIButtonSettings* expected;  // null: a fresh default record
    };
    const std::vector<Case> cases = {
        {"own override wins", true, true, true, true, &ownConfig->settings},
        {"panel's own config", true, true, true, false, &panelConfig->settings},
        {"panel without config: the system's", true, true, false, false, &systemConfig->settings},
        {"no provider above: the scene system's", true, false, false, false, &systemConfig->settings},
        {"nothing: defaults", false, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene, with or without a UISystem. The canvas has to be built
        // again in it, because the one from SetUp belongs to the scene before.
        LoadScene(c.name, [&](Engine::Scene& s) {
            if (c.system) s.CreateObject("UISystem").AddComponent<UISystem>().defaultButtonConfig = systemConfig;
        });
        canvas = &Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        Engine::GameObject* parent = canvas;
        if (c.panel) {
            parent = &Engine::GameObject::Create("Panel");
            parent->transform().SetParent(&canvas->transform(), false);
            parent->AddComponent<Engine::RectTransform>();
            auto& panel = parent->AddComponent<SamplePopup>();
            // Left unset, the panel is still the nearest provider but has no config to give, which
            // is the case that must fall through to the system's.
            if (c.panelConfigSet) panel.customButtonConfig = panelConfig;
        }
        UIButton& b = MakeButton(0, parent, false, {1, 1, 1}, c.own ? ownConfig : Engine::Asset<UIButtonConfig>());
        ASSERT_NE(b.effectiveSettings(), nullptr);
        if (c.expected) {
            EXPECT_EQ(b.effectiveSettings().get(), c.expected);  // shared, not copied
        } else {
            // With no source at all the button still gets a record, filled with the code defaults,
            // so users of effectiveSettings() need no null check here.
            EXPECT_EQ(b.effectiveSettings()->pressScale, Vector3(0.95f, 0.95f, 1));
            EXPECT_EQ(b.effectiveSettings()->easeType, Engine::Ease::InOutQuad);
            EXPECT_EQ(b.effectiveSettings()->hapticType, Vankit::Vibration::HapticType::Medium);
        }
    }
}

TEST_F(UIButtonTest, CloneCopiesEveryField) {
    // The scale, ease and haptic type are set to values other than their defaults (0.95,
    // InOutQuad, Medium), so a field that Clone left out would show up as a difference.
    UIButtonSettings s;
    s.useScaleEffect = false;
    s.pressScale = {1, 2, 3};
    s.pressScaleDuration = 4;
    s.releaseScaleDuration = 5;
    s.useCustomCurve = true;
    s.easeType = Engine::Ease::OutBack;
    s.scaleCurve = Engine::AnimationCurve::Linear(0, 1, 1, 0);
    s.allowVibration = true;
    s.hapticType = Vankit::Vibration::HapticType::Huge;
    auto copy = s.Clone();
    ASSERT_NE(copy.get(), &s);
    EXPECT_FALSE(copy->useScaleEffect);
    EXPECT_EQ(copy->pressScale, Vector3(1, 2, 3));
    EXPECT_EQ(copy->pressScaleDuration, 4);
    EXPECT_EQ(copy->releaseScaleDuration, 5);
    EXPECT_TRUE(copy->useCustomCurve);
    EXPECT_EQ(copy->easeType, Engine::Ease::OutBack);
    // The curve falls from 1 at time 0 to 0 at time 1, so at 0.25 it gives 0.75. Sampling it shows
    // that the keys were copied too.
    EXPECT_FLOAT_EQ(copy->scaleCurve.Evaluate(0.25f), 0.75f);
    EXPECT_TRUE(copy->allowVibration);
    EXPECT_EQ(copy->hapticType, Vankit::Vibration::HapticType::Huge);
}

TEST_F(UIButtonTest, TheDefaultButtonConfigFileHoldsTheCodeDefaults) {
    // The other tests load from the fixtures; this one needs the app's real assets. Whoever
    // changes one of the compared defaults in code has to change the asset file with it, or this
    // test fails.
    Engine::SceneManager::Main().SetAssetsRoot(TestSupport::AppAssetsRoot());
    auto config = Engine::Resources::Load<UIButtonConfig>("UI/DefaultButtonConfig");
    ASSERT_TRUE(config);
    const UIButtonSettings d;
    const UIButtonSettings& s = config->settings;
    EXPECT_EQ(s.useScaleEffect, d.useScaleEffect);
    EXPECT_EQ(s.pressScale, d.pressScale);
    EXPECT_EQ(s.pressScaleDuration, d.pressScaleDuration);
    EXPECT_EQ(s.releaseScaleDuration, d.releaseScaleDuration);
    EXPECT_EQ(s.useCustomCurve, d.useCustomCurve);
    EXPECT_EQ(s.easeType, d.easeType);
    EXPECT_EQ(s.allowVibration, d.allowVibration);
    EXPECT_EQ(s.hapticType, d.hapticType);
    auto preset = Engine::Resources::Load<UIAnimationPreset>("UI/DefaultPanelPreset");
    ASSERT_TRUE(preset);
    const UIAnimationPreset code;
    // Runs the same checks on the show and the hide half, pairing each record from the file with
    // its counterpart in code.
    for (auto [file, def] : {std::pair{&preset->showSettings, &code.showSettings}, {&preset->hideSettings, &code.hideSettings}}) {
        EXPECT_EQ(file->animationType, def->animationType);
        EXPECT_EQ(file->duration, def->duration);
        EXPECT_EQ(file->easeType, def->easeType);
        EXPECT_EQ(file->useUnscaledTime, def->useUnscaledTime);
        EXPECT_EQ(file->startScale, def->startScale);
        EXPECT_EQ(file->endScale, def->endScale);
        EXPECT_EQ(file->moveOffset, def->moveOffset);
    }
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

// ---- press, release, click ----------------------------------------------------------------------

TEST_F(UIButtonTest, PressScalesToTheAbsolutePressScaleAndReleaseRestoresTheRecordedOne) {
    // A resting scale other than 1 tells the two readings of pressScale apart: as a target it
    // gives 0.95, as a factor it would give 2 x 0.95 = 1.9.
    UIButton& b = MakeButton(0, nullptr, false, {2, 2, 1});
    EXPECT_EQ(b.originalScale(), Vector3(2, 2, 1));
    Engine::PointerEvents::Down(kCentre);
    EXPECT_TRUE(b.isPressed());
    Frames(10);
    EXPECT_EQ(ScaleOf(b), Vector3(0.95f, 0.95f, 1));  // not 1.9
    Engine::PointerEvents::Up(kCentre);
    EXPECT_FALSE(b.isPressed());
    // Three frames are too few for the release to finish, so the scale is caught on its way; the
    // ten that follow complete it.
    Frames(3);
    EXPECT_NE(ScaleOf(b), Vector3(0.95f, 0.95f, 1));  // the release tween took over where the press stood
    Frames(10);
    EXPECT_EQ(ScaleOf(b), Vector3(2, 2, 1));
}

TEST_F(UIButtonTest, AClickSendsItsNumberInDecimalWithTheButtonAndZeroSendsNothing) {
    auto sent2005 = Listen("2005");
    auto sent0 = Listen("0");
    UIButton& home = MakeButton();
    // The enumerator is stored as its number, 2005, and that number written in decimal is the
    // dispatcher key that Listen was given.
    home.SetClickEvent(UIEvents::PopupSettingInGameEvents::Home);
    EXPECT_EQ(home.onClickEvent, 2005);
    Engine::PointerEvents::Click(kCentre);
    EXPECT_EQ(*sent2005, std::vector<UIButton*>{&home});

    // Both buttons would lie under the same point. The frame lets the destruction take effect
    // before the second one is built.
    Engine::Destroy(home.gameObject());
    Frames(1);
    UIButton& silent = MakeButton(0);
    Engine::PointerEvents::Down(kCentre);
    EXPECT_TRUE(silent.isPressed());  // still presses
    Engine::PointerEvents::Up(kCentre);
    EXPECT_TRUE(sent0->empty());
    EXPECT_EQ(sent2005->size(), 1u);
}

TEST_F(UIButtonTest, ANonInteractableButtonNeitherScalesNorSendsButAPressedOneStillScalesBack) {
    auto sent = Listen("1000");
    // The third argument adds an engine Button, whose interactable flag is what UIButton consults
    // in this test.
    UIButton& b = MakeButton(1000, nullptr, true);
    auto* engineButton = b.GetComponent<Engine::Button>();
    engineButton->SetInteractable(false);
    Engine::PointerEvents::Click(kCentre);
    Frames(10);
    EXPECT_FALSE(b.scaleTween().IsActive());
    EXPECT_EQ(ScaleOf(b), Vector3(1, 1, 1));
    EXPECT_TRUE(sent->empty());

    engineButton->SetInteractable(true);
    Engine::PointerEvents::Down(kCentre);
    Frames(10);
    // The flag goes off between press and release. The release must still undo the press, or the
    // button would stay small, but it no longer counts as a click.
    engineButton->SetInteractable(false);
    Engine::PointerEvents::Up(kCentre);
    Frames(10);
    EXPECT_EQ(ScaleOf(b), Vector3(1, 1, 1));
    EXPECT_TRUE(sent->empty());
}

TEST_F(UIButtonTest, DisablingAPressedButtonSnapsItBackAndItsNextReleaseDoesNothing) {
    UIButton& b = MakeButton(0, nullptr, false, {1.5f, 1.5f, 1});
    Engine::PointerEvents::Down(kCentre);
    // Four frames leave the press tween under way or just done; disabling has to stop it and put
    // back 1.5 at once, as the check comes before any further frame.
    Frames(4);
    b.gameObject().SetActive(false);
    EXPECT_EQ(ScaleOf(b), Vector3(1.5f, 1.5f, 1));
    EXPECT_FALSE(b.isPressed());
    EXPECT_FALSE(b.scaleTween().IsActive());
    b.gameObject().SetActive(true);
    // Calls the handler directly to imitate a release that arrives after the press was dropped.
    // With no press on record it must not start a tween.
    Engine::PointerEventData up;
    b.OnPointerUp(up);
    EXPECT_FALSE(b.scaleTween().IsActive());
}

// Starts from the case where all three conditions hold, then switches off one at a time, so each
// is shown to be needed by itself.
TEST_F(UIButtonTest, APressPulsesOnlyWithVibrationAllowedTheSettingOnAndTheServiceAlive) {
    struct Case {
        const char* name;
        bool allow, settingOn, service;
        bool pulses;
    };
    const std::vector<Case> cases = {
        {"all set", true, true, true, true},
        {"not allowed", false, true, true, false},
        {"setting off", true, false, true, false},
        {"no service", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = Config({0.95f, 0.95f, 1});
        config->settings.allowVibration = c.allow;
        config->settings.hapticType = Vankit::Vibration::HapticType::Large;
        Vankit::Core::VibrationData::Instance().SetVibrate(c.settingOn);
        // Asking for the instance creates the service, so the "no service" case must not make this
        // call.
        if (c.service) Vankit::Vibration::VibrationManager::Instance();
        UIButton& b = MakeButton(0, nullptr, false, {1, 1, 1}, config);
        Frames(1);
        // Throws away whatever was logged during setup, so that only the press and release below
        // are counted.
        Vibrations();
        Engine::PointerEvents::Down(kCentre);
        Engine::PointerEvents::Up(kCentre);
        const auto pulses = Vibrations();
        // A single entry for both pointer calls: the press pulses and the release does not.
        if (c.pulses) EXPECT_EQ(pulses, std::vector<std::string>{"effect oneShot 45 ms amplitude -1"});
        else EXPECT_TRUE(pulses.empty());
        Engine::Destroy(b.gameObject());
        // Tests for validity first, since Instance() would otherwise create a service just to
        // destroy it. Removing it here is also what leaves the last case without one.
        if (Vankit::Vibration::VibrationManager::IsInstanceValid())
            Engine::Destroy(Vankit::Vibration::VibrationManager::Instance()->gameObject());
        Frames(1);
    }
}

TEST_F(UIButtonTest, TheEventEnumerationComesFromAProvidingController) {
    UIButton& b = MakeButton();
    EXPECT_EQ(b.GetEventEnumType(), std::type_index(typeid(UIButtonEvent)));
    // An Image is a component but not an event provider, so the button falls back to UIButtonEvent
    // just as it does with no controller at all.
    auto& plain = Engine::GameObject::Create("Plain").AddComponent<Engine::Image>();
    b.popupController = Engine::Ref<Engine::Component>(&plain);
    EXPECT_EQ(b.GetEventEnumType(), std::type_index(typeid(UIButtonEvent)));
    auto& controller = Engine::GameObject::Create("Controller").AddComponent<SettingsController>();
    b.popupController = Engine::Ref<Engine::Component>(&controller);
    EXPECT_EQ(b.GetEventEnumType(), std::type_index(typeid(UIEvents::PopupSettingInGameEvents)));
    const UIButtonEventAttribute attribute("popupController");
    EXPECT_EQ(attribute.PopupControllerPropertyName, "popupController");
}

// ---- toggle ---------------------------------------------------------------------------------------

class UIButtonToggleTest : public UIButtonTest {
protected:
    // A toggle whose background is its own image and whose icon is a child image.
    UIButtonToggle& MakeToggle(bool on, bool allow = true) {
        Engine::GameObject& o = world().CreateObjectDeferred("Toggle", canvas);
        auto& rect = o.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta({200, 100});
        o.AddComponent<Engine::Image>();
        auto& t = o.AddComponent<UIButtonToggle>();
        // The icon lies over the toggle's own image, so its raycastTarget is turned off below to
        // let the pointer reach the toggle.
        Engine::GameObject& iconObject = world().CreateObjectDeferred("Icon", &o);
        iconObject.AddComponent<Engine::RectTransform>();
        auto& icon = iconObject.AddComponent<Engine::Image>();
        icon.raycastTarget = false;
        t.iconImageComponent = Engine::Ref<Engine::Image>(&icon);
        t.onSprite = "on";
        t.offSprite = "off";
        t.isOn = on;
        t.allowToggle = allow;
        t.onClickEvent = 2002;
        // Both objects go through creation in one batch, after the toggle's icon, sprites and
        // state are set, so the first display already shows the right look.
        world().RunCreationBatch({&o, &iconObject});
        return t;
    }
    static Engine::Image& Icon(UIButtonToggle& t) { return *t.iconImageComponent.get(); }
    static Engine::Image& Background(UIButtonToggle& t) { return *t.buttonBackgroundImage(); }
    // Each raised change in order, with the toggle that sent it and its new state; it stays empty
    // until Track is called.
    std::vector<std::pair<UIButtonToggle*, bool>> changes;
    void Track(UIButtonToggle& t) {
        t.OnToggleChanged.Add([this](UIButtonToggle* toggle, bool state) { changes.emplace_back(toggle, state); });
    }
};

TEST_F(UIButtonToggleTest, CreationShowsTheStateAtOnce) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        UIButtonToggle& t = MakeToggle(on);
        const Engine::Color expected = on ? t.onColor : t.offColor;
        EXPECT_EQ(&Background(t), t.GetComponent<Engine::Image>());
        EXPECT_EQ(Icon(t).sprite, on ? "on" : "off");
        EXPECT_EQ(Icon(t).color, expected);
        EXPECT_EQ(Background(t).color, expected);
        // The colours already match without a frame having passed, and no tween is active:
        // creation sets them directly instead of fading them in.
        EXPECT_FALSE(t.colorTween().IsActive());
        Engine::Destroy(t.gameObject());
        Frames(1);
    }
}

TEST_F(UIButtonToggleTest, AClickFlipsTheStateWithColourTweensAndSendsItsEvent) {
    auto sent = Listen("2002");
    UIButtonToggle& t = MakeToggle(false);
    Track(t);
    Engine::PointerEvents::Click(kCentre);
    EXPECT_TRUE(t.IsOn());
    EXPECT_EQ(changes, (std::vector<std::pair<UIButtonToggle*, bool>>{{&t, true}}));
    EXPECT_EQ(*sent, std::vector<UIButton*>{&t});
    EXPECT_EQ(Icon(t).sprite, "on");
    // The sprite has already switched, but the colour needs time: the tweens have only just
    // started and reach onColor within the 15 frames below.
    EXPECT_TRUE(t.colorTween().IsActive());
    EXPECT_TRUE(t.toggleTween().IsActive());
    Frames(15);
    EXPECT_EQ(Icon(t).color, t.onColor);
    EXPECT_EQ(Background(t).color, t.onColor);

    // Flipping back mid-tween replaces both tweens.
    t.Toggle();
    // Two frames leave the fade to offColor unfinished. If it lived on beside the new one, it
    // could still pull the background away from onColor.
    Frames(2);
    t.Toggle();
    Frames(15);
    EXPECT_EQ(Background(t).color, t.onColor);
    // One change from the click and one from each of the two Toggle calls.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(UIButtonToggleTest, ANonTogglingClickOnlySendsAndTheCurrentStateRaisesNothing) {
    auto sent = Listen("2002");
    UIButtonToggle& t = MakeToggle(true, false);
    Track(t);
    Engine::PointerEvents::Click(kCentre);
    EXPECT_TRUE(t.IsOn());
    EXPECT_EQ(sent->size(), 1u);
    // All three calls ask for the state the toggle is already in, so none of them may report a
    // change.
    t.SetToggleState(true);
    t.SetOn();
    t.SyncFromSystem(true);
    EXPECT_TRUE(changes.empty());

    // Without animation the colours change at once.
    t.SetOff(false);
    EXPECT_EQ(Background(t).color, t.offColor);
    EXPECT_EQ(Icon(t).sprite, "off");
    t.useToggleAnimation = false;
    t.SyncFromSystem(true, true);
    EXPECT_EQ(Background(t).color, t.onColor);
    EXPECT_EQ(changes.size(), 2u);
    // The property setters store only.
    t.SetIsOn(false);
    EXPECT_EQ(Background(t).color, t.onColor);
    EXPECT_EQ(changes.size(), 2u);
}

// ---- ButtonScaler ---------------------------------------------------------------------------------

TEST_F(UIButtonTest, ButtonScalerGrowsOnDownShrinksOnUpAndRaisesItsHooks) {
    int audio = 0, vibration = 0;
    // The hooks belong to the class, not to one scaler, so they can be filled before the object
    // exists.
    ButtonScaler::OnAudioAction().Add([&audio] { ++audio; });
    ButtonScaler::OnVibrationAction().Add([&vibration] { ++vibration; });
    Engine::GameObject& o = world().CreateObjectDeferred("Scaler", canvas);
    o.AddComponent<Engine::RectTransform>().SetSizeDelta({200, 100});
    o.AddComponent<Engine::Image>();
    auto& s = o.AddComponent<ButtonScaler>();
    s.startScale = {1, 1, 1};
    s.endScale = {1.05f, 1.05f, 1};
    world().RunCreationBatch({&o});

    Engine::PointerEvents::Down(kCentre);
    EXPECT_EQ(audio, 1);
    // A new scaler has audio on and vibration off, so the first press reaches just the audio hook.
    EXPECT_EQ(vibration, 0);
    Frames(4);
    EXPECT_EQ(o.transform().localScale(), Vector3(1.05f, 1.05f, 1));
    Engine::PointerEvents::Up(kCentre);
    Frames(7);
    EXPECT_EQ(o.transform().localScale(), Vector3(1, 1, 1));

    // Swaps the two hooks and drops the scaling: the audio count stays at 1, vibration rises to 1
    // and the scale no longer moves.
    s.useAudio = false;
    s.useVibration = true;
    s.useScaleEffect = false;
    Engine::PointerEvents::Down(kCentre);
    Frames(4);
    EXPECT_EQ(audio, 1);
    EXPECT_EQ(vibration, 1);
    EXPECT_EQ(o.transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(UIButtonTest, ButtonScalerValidationRecordsTheRestingScale) {
    auto& s = Engine::GameObject::Create("Scaler").AddComponent<ButtonScaler>();
    s.transform().SetLocalScale({2, 3, 4});
    s.OnValidateInEditor();
    EXPECT_EQ(s.startScale, Vector3(2, 3, 4));
    // Validation adds 0.05 to x and y and leaves z alone: (2, 3, 4) becomes (2.05, 3.05, 4). It is
    // a sum, as a factor of 1.05 would give 2.1 and 3.15.
    EXPECT_EQ(s.endScale, Vector3(2.05f, 3.05f, 4));
    s.useScaleEffect = false;
    s.transform().SetLocalScale({1, 1, 1});
    s.OnValidateInEditor();
    // With the effect off, validation keeps the recorded startScale although the transform has
    // changed since.
    EXPECT_EQ(s.startScale, Vector3(2, 3, 4));
    EXPECT_EQ(s.endScale, Vector3(1, 1, 1));
}

}  // namespace
