/*
 * Drives the update prompt and the connectivity prompt on a simulated device and judges them by
 * popup activity, time scale, opened addresses and log lines. The update tests place scene
 * objects, store a default record, set the app version and then report a finished fetch, which
 * brings on the decision. The connectivity tests change the reachability and let the first frames
 * or a focus event run the check. Both groups switch off the analytics start hooks, so each step
 * happens when the test asks for it. The time scale is state shared by both prompts: a pause has
 * to be undone by whatever hides the popup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/ForceUpdate.h"
#include "analytics/InternetChecker.h"
#include "analytics/RemoteConfig.h"
#include "analytics/StoreConfig.h"
#include "core/services/EngineUtils.h"
#include "engine/core/Application.h"
#include "engine/core/FrameHooks.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {
using namespace AnalyticsTests;
using Engine::LogType;
using Vankit::Extensions::ForceUpdate;
using Vankit::Extensions::ForceUpdatePopup;
using Vankit::Extensions::InternetChecker;
using Vankit::Extensions::InternetCheckerPopup;
using Mode = ForceUpdate::UpdateMode;
namespace ap = Vankit::AnalyticsPlatform;

// A popup object (inactive) with its buttons.
template <class Popup>
Popup& MakePopup(const char* name, std::vector<Engine::Button*>& buttons, int count) {
    auto& go = Engine::GameObject::Create(name);
    auto& popup = go.AddComponent<Popup>();
    // With the name UpdatePopup and a count of 2 the buttons are UpdatePopupButton0 and
    // UpdatePopupButton1, in the order the callers index them.
    for (int i = 0; i < count; ++i) {
        auto& b = Engine::GameObject::Create(std::string(name) + "Button" + std::to_string(i)).AddComponent<Engine::Button>();
        b.gameObject().transform().SetParent(&go.transform());
        buttons.push_back(&b);
    }
    // Hidden at the start, so a popup found active later was shown by the code under test.
    go.SetActive(false);
    return popup;
}

// Tests of the update decision and of what the popup's buttons do. A decision needs Store first,
// then Check; Make comes before both unless the missing object is the point of the test.
class ForceUpdateTest : public AnalyticsTest {
protected:
    ForceUpdateTest() { withHooks = false; }
    // Wires a complete prompt: buttons[0] is the update button and buttons[1] the close button.
    // The tests press them by these indexes.
    ForceUpdatePopup& Make() {
        auto& fu = Engine::GameObject::Create("ForceUpdate").AddComponent<ForceUpdate>();
        auto& popup = MakePopup<ForceUpdatePopup>("UpdatePopup", buttons, 2);
        popup.btnUpdate = Engine::Ref<Engine::Button>(buttons[0]);
        popup.btnClose = Engine::Ref<Engine::Button>(buttons[1]);
        fu.forceUpdatePopup = Engine::Ref<ForceUpdatePopup>(&popup);
        return popup;
    }
    // Puts the record in place as the default value. The fixture's remote template has no
    // parameters, so this default is what the decision reads.
    void Store(std::vector<std::string> versions, bool hard = false,
               std::string link = "market://details?id=com.palewick.game") {
        auto record = std::make_shared<Vankit::Remote::StoreConfig>();
        record->ListVersion = std::move(versions);
        record->ForceUpdate = hard;
        record->GooglePlayLinkGame = std::move(link);
        Vankit::Remote::StoreConfig::SetDefaultValue(record);
    }
    // Sets the version before reporting the fetch, because the decision compares it with the
    // stored list. The two frames let the decision take effect before the caller looks at the
    // popup.
    void Check(const std::string& version) {
        Engine::Device::MutableProfile().appVersionName = version;
        ForceUpdate::Initialize();
        ap::RemoteConfigInstance::OnFetched(false);
        Frames(2);
    }
    std::vector<Engine::Button*> buttons;
};

// The list names the versions that may go on: 1.0.3 is in it and passes, 1.0.1 is not and gets the
// popup. An empty list blocks nobody, so a record without versions cannot lock players out.
TEST_F(ForceUpdateTest, TheVersionListDecides) {
    struct Case {
        std::vector<std::string> list;
        const char* version;
        bool shown;
        const char* line;
    };
    const Case cases[] = {
        {{"1.0.2", "1.0.3"}, "1.0.3", false, "[Vankit] ForceUpdate False - False"},
        {{"1.0.2", "1.0.3"}, "1.0.1", true, "[Vankit] ForceUpdate True - False"},
        {{}, "1.0.1", false, "[Vankit] ForceUpdate False - False"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Engine::ProcessState::ResetForTests();
        // The pointers belong to the world of the pass before. Without the clear, Make would
        // append after them and wire the new popup to buttons[0] and buttons[1] of a world that is
        // gone.
        buttons.clear();
        SetUp();
        auto& popup = Make();
        Store(c.list);
        Check(c.version);
        EXPECT_EQ(popup.gameObject().activeSelf(), c.shown);
        // Showing the popup stops game time; a decision not to show it must leave the scale at 1.
        EXPECT_EQ(EngineUtils::TimeScale(), c.shown ? 0.0f : 1.0f);
        EXPECT_EQ(Count(LogType::Log, Line("Info", c.line, "ForceUpdate")), 1u);
        TearDown();
    }
}

// A hard update gives no way round: the close button is hidden, and after the store has been
// opened the popup and the pause both remain.
TEST_F(ForceUpdateTest, HardUpdateOpensTheStoreAndStays) {
    auto& popup = Make();
    Store({"2.0.0"}, true);
    Check("1.0.0");
    ASSERT_TRUE(popup.gameObject().activeSelf());
    EXPECT_FALSE(buttons[1]->gameObject().activeSelf());
    buttons[0]->Press();
    EXPECT_EQ(Engine::Application::OpenedUrls(), std::vector<std::string>{"market://details?id=com.palewick.game"});
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(EngineUtils::TimeScale(), 0.0f);
}

TEST_F(ForceUpdateTest, SoftUpdateRestoresTheFormerTimeScale) {
    auto& popup = Make();
    // Set before the decision, since showing the popup replaces the scale with 0. A value other
    // than 1 proves that closing brings back the former scale (0.5, 0, 0.5) and not a fixed one.
    EngineUtils::SetTimeScale(0.5f);
    Store({"2.0.0"});
    Check("1.0.0");
    ASSERT_TRUE(buttons[1]->gameObject().activeSelf());
    buttons[1]->Press();
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(EngineUtils::TimeScale(), 0.5f);
    EXPECT_TRUE(Engine::Application::OpenedUrls().empty());
}

// Refused are an empty text, plain http, other schemes, a bare prefix with nothing behind it and
// an address with a space in it.
TEST_F(ForceUpdateTest, OnlyStoreLinksAreOpened) {
    for (const char* bad : {"", "http://store.example/game", "javascript:alert(1)", "https://", "file:///etc/passwd",
                            "https://store.example/a b", "market://"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ForceUpdate::IsStoreLink(bad));
    }
    EXPECT_TRUE(ForceUpdate::IsStoreLink("https://play.example/store/apps/details?id=com.palewick.game"));
    auto& popup = Make();
    Store({"2.0.0"}, false, "javascript:alert(1)");
    Check("1.0.0");
    // The link is judged at the press: nothing is opened and one error is logged.
    buttons[0]->Press();
    EXPECT_TRUE(Engine::Application::OpenedUrls().empty());
    EXPECT_FALSE(popup.gameObject().activeSelf());  // a soft popup still closes
    EXPECT_EQ(EngineUtils::TimeScale(), 1.0f);
    EXPECT_EQ(log->CountContaining(LogType::Error, "is not an https:// or market:// address"), 1u);
}

// Covers both ways a popup can be missing. The time scale must stay at 1, because a paused game
// without a popup would have no button to resume it.
TEST_F(ForceUpdateTest, ADecisionWithoutInstanceOrPopupShowsNothingAndLeavesTheTimeScale) {
    Store({"2.0.0"});
    Check("1.0.0");
    EXPECT_EQ(EngineUtils::TimeScale(), 1.0f);
    EXPECT_EQ(log->CountContaining(LogType::Error, "no ForceUpdate instance"), 1u);
    Engine::GameObject::Create("ForceUpdate").AddComponent<ForceUpdate>();
    Engine::GameObject::Create("ForceUpdate").AddComponent<ForceUpdate>();  // destroys itself
    // The error counted below names a missing popup, not a missing instance, so the first
    // component is still the instance after the second one removed itself.
    ForceUpdate::ShowPopup(Mode::Hard);
    EXPECT_EQ(EngineUtils::TimeScale(), 1.0f);
    EXPECT_EQ(log->CountContaining(LogType::Error, "no popup is assigned"), 1u);
    EXPECT_EQ(log->CountContaining(LogType::Warning, "[Vankit] ForceUpdate multiple instance found!"), 1u);
}

// Tests of the connectivity check, which runs once after the start and again when the app gains
// focus.
class InternetCheckerTest : public AnalyticsTest {
protected:
    // A focus change from the platform, applied in the next frame.
    void Focus(bool focused) {
        Engine::FrameHooks::Main().QueueAppEvent({Engine::AppEventKind::Focus, focused});
        Frames(1);
    }
    InternetCheckerTest() { withHooks = false; }
    void MakeWithoutPopup() { Engine::GameObject::Create("InternetChecker").AddComponent<InternetChecker>(); }
    InternetCheckerPopup& Make() {
        auto& checker = Engine::GameObject::Create("InternetChecker").AddComponent<InternetChecker>();
        auto& popup = MakePopup<InternetCheckerPopup>("NoInternetPopup", buttons, 1);
        popup.tryAgainBtn = Engine::Ref<Engine::Button>(buttons[0]);
        // Assigned before any frame has run, in time for the start-up check.
        checker.internetCheckerPopup = Engine::Ref<InternetCheckerPopup>(&popup);
        return popup;
    }
    std::vector<Engine::Button*> buttons;
};

// The start-up check shows the popup but leaves game time running, unlike the check on focus. A
// retry hides it once a connection is back.
TEST_F(InternetCheckerTest, StartUpOfflineShowsThePopupWithoutPauseAndRetryHidesIt) {
    Engine::Device::SetReachability("none");
    auto& popup = Make();
    Frames(2);
    ASSERT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(EngineUtils::TimeScale(), 1.0f);
    Engine::Device::SetReachability("carrier");
    Frames(1);
    buttons[0]->Press();
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(EngineUtils::TimeScale(), 1.0f);
}

TEST_F(InternetCheckerTest, FocusRechecksPauseAndDisablingHides) {
    auto& popup = Make();
    Frames(2);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    Engine::Device::SetReachability("none");
    Focus(false);  // losing focus never checks
    EXPECT_FALSE(popup.gameObject().activeSelf());
    Focus(true);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(EngineUtils::TimeScale(), 0.0f);
    // A second check while the popup is up must not save the paused 0 as the former scale; the
    // return to 1 below depends on that.
    Focus(true);
    EXPECT_EQ(EngineUtils::TimeScale(), 0.0f);
    InternetChecker::Instance()->SetCanCheckInternet(false);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(EngineUtils::TimeScale(), 1.0f);
    // The device is still offline here, so only the switched-off check keeps the popup hidden.
    Focus(true);
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

TEST_F(InternetCheckerTest, AStartUpWithoutPopupLogsAndDoesNothing) {
    Engine::Device::SetReachability("none");
    MakeWithoutPopup();
    Frames(2);
    EXPECT_EQ(Count(LogType::Error, Line("Error", "[Vankit] InternetCheckerPopup is not assigned!", "InternetChecker")), 1u);
    EXPECT_EQ(EngineUtils::TimeScale(), 1.0f);
}

}  // namespace

namespace {
TEST_F(InternetCheckerTest, ACheckerGoneBeforeItsDecisionDecidesNothing) {
    Engine::Device::SetReachability("none");
    auto& popup = Make();
    // Only the checker's object is destroyed. The popup is an object of its own, so its state can
    // still be read afterwards.
    Engine::Destroy(InternetChecker::Instance()->gameObject());
    Frames(2);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(log->CountOfType(LogType::Exception), 0u);
}

TEST_F(ForceUpdateTest, APopupGoneBeforeTheDecisionShowsNothing) {
    auto& popup = Make();
    // A reference to a destroyed popup has to count as unassigned, giving the same error as one
    // that was never set.
    Engine::Destroy(popup.gameObject());
    Store({"2.0.0"});
    Check("1.0.0");
    EXPECT_EQ(EngineUtils::TimeScale(), 1.0f);
    EXPECT_EQ(log->CountContaining(LogType::Error, "no popup is assigned"), 1u);
    // Closing with nothing shown must not touch the time scale.
    ForceUpdate::ClosePopup();
    EXPECT_EQ(EngineUtils::TimeScale(), 1.0f);
}
}  // namespace
