/*
 * Plays a popup controller from a fixture scene through opening, closing, pausing, disabling and
 * shaking, and checks animator state, flags and click blocker after a set number of frames. The
 * four callbacks installed by the fixture write to the shared Journal, which makes the order of
 * clip events and blocker changes visible. Nine frames bring a 0.3 s clip to half its length, so a
 * frame is 1/60 s and a whole clip takes 18. Tests that wait for a clip to end therefore play at
 * least 19.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ui/PopupAnimatorController.h"
#include "core/ui/UiRegistration.h"
#include "engine/scene/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "tests/support/EngineFixture.h"

using Vankit::UISystem::PopupAnimatorController;
using TestSupport::Journal;

namespace {

std::string FixtureRoot() { return TestSupport::CoreFixturesRoot(); }

using Strings = std::vector<std::string>;

// The popup of scenes/SceneTests_Popup.json: animator (Idle, Open, Close clips of 0.3 s whose
// events call the four operations), a click blocker and a content rect.
class PopupAnimatorTest : public TestSupport::EngineTest {
protected:
    // The popup types are registered before the load so that the scene's components can be built.
    // A failed ASSERT here keeps the test body from running, so the tests use the three pointers
    // unchecked.
    void SetUp() override {
        EngineTest::SetUp();
        Vankit::UISystem::RegisterPopupTypes(Engine::TypeRegistry::Main());
        Engine::Resources::SetAssetsRoot(FixtureRoot());
        auto& sm = Engine::SceneManager::Main();
        sm.SetBuildList({"SceneTests_Popup"});
        ASSERT_NE(sm.LoadNow("SceneTests_Popup"), nullptr);
        popup = world().FindFirstOfType<PopupAnimatorController>();
        ASSERT_NE(popup, nullptr);
        animator = popup->animator.get();
        blocker = popup->blockClickObj.get();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(blocker, nullptr);
        // Each callback notes whether the blocker was active when it ran.
        auto note = [this](std::string what) {
            // The blocker is read when the callback runs, not when it is installed: "open.start-"
            // means it was inactive at that moment, "open.start+" that it was active.
            return [this, what] { Journal().push_back(what + (blocker->activeSelf() ? "+" : "-")); };
        };
        popup->SetEventStartAnimOpenPopup(note("open.start"));
        popup->SetEventEndAnimOpenPopup(note("open.end"));
        popup->SetEventStartAnimClosePopup(note("close.start"));
        popup->SetEventEndAnimClosePopup(note("close.end"));
    }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo().name; }
    bool Flag(const std::string& name) const { return animator->GetBool(name); }

    PopupAnimatorController* popup = nullptr;
    Engine::Animator* animator = nullptr;
    Engine::GameObject* blocker = nullptr;
};

TEST_F(PopupAnimatorTest, OpenAndCloseClipsRunTheirCallbacksAroundTheClickBlockerEveryTime) {
    popup->OpenAnimator(true);
    EXPECT_TRUE(Flag("open"));
    EXPECT_FALSE(Flag("close"));
    Frames(1);
    EXPECT_EQ(State(), "Open");
    EXPECT_EQ(Journal(), (Strings{"open.start-"})) << "the start callback runs before the blocker shows";
    EXPECT_TRUE(blocker->activeSelf());
    // With the frame above this makes 19, one more than the clip needs, so its end event has
    // fired.
    Frames(18);
    EXPECT_EQ(Journal(), (Strings{"open.start-", "open.end-"})) << "the blocker is hidden before the end callback";
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(Flag("open")) << "without changeIdleEndOpen the flags stay";

    popup->CloseAnimator(false);
    EXPECT_FALSE(Flag("open"));
    EXPECT_TRUE(Flag("close"));
    Frames(19);
    EXPECT_EQ(State(), "Close");
    EXPECT_EQ(Journal(), (Strings{"open.start-", "open.end-", "close.start-", "close.end-"}));

    // The callbacks stay stored: the next open runs them again.
    popup->OpenAnimator(true);
    Frames(19);
    EXPECT_EQ(Journal().size(), 6u);
    EXPECT_EQ(Journal()[4], "open.start-");
    EXPECT_EQ(Journal()[5], "open.end-");
}

// Each switch acts only at the end of its own animation: with {true, false} the open flag is gone
// after opening, while the close flag is still set after closing.
TEST_F(PopupAnimatorTest, ChangeIdleAtTheEndOfAnAnimationClearsBothFlags) {
    struct Case {
        bool endOpen, endClose;
        bool openFlagAfterOpen, closeFlagAfterClose;
    };
    for (const Case& c : {Case{false, false, true, true}, Case{true, false, false, true},
                          Case{false, true, true, false}, Case{true, true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.endOpen) + std::to_string(c.endClose));
        popup->changeIdleEndOpen = c.endOpen;
        popup->changeIdleEndClose = c.endClose;
        popup->OpenAnimator(true);
        Frames(19);
        EXPECT_EQ(Flag("open"), c.openFlagAfterOpen);
        EXPECT_FALSE(Flag("close"));
        popup->CloseAnimator(true);
        Frames(19);
        EXPECT_FALSE(Flag("open"));
        EXPECT_EQ(Flag("close"), c.closeFlagAfterClose);
        // The end event has only cleared the flags; the animator needs another update to act on
        // them and go to Idle. Where endClose is false, the close flag is still set and the state
        // stays Close.
        Frames(1);
        EXPECT_EQ(State(), c.endClose ? "Idle" : "Close");
    }
}

TEST_F(PopupAnimatorTest, OpenWithoutRebindOnlySetsTheFlagsWithRebindRestartsFromTheDefaultState) {
    popup->OpenAnimator(true);
    Frames(9);
    const float mid = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    // 0.15 s of 0.3 s is 0.5. One frame adds about 0.056, so the tolerance would catch a single
    // frame too many or too few.
    EXPECT_NEAR(mid, 0.5f, 0.01f);
    popup->OpenAnimator(false);
    EXPECT_EQ(State(), "Open");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, mid);

    popup->OpenAnimator(true);
    // The rebind works within the call, before any frame passes; the flag set by the same call
    // then leads back to Open.
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(Flag("open"));
    Frames(1);
    EXPECT_EQ(State(), "Open");
    EXPECT_EQ(Journal(), (Strings{"open.start-", "open.start+"})) << "the restart fires the start event again";
}

// Disabling sets the flags to closed. An open popup is also rebound, hence Idle, while one already
// closing keeps its Close state. In both cases the close flag brings up Close on the first frame
// after reactivation.
TEST_F(PopupAnimatorTest, DisablingAnOpenPopupLeavesItClosedForItsNextActivation) {
    struct Case {
        const char* how;
        bool open;  // OpenAnimator, else CloseAnimator, before the disable
        const char* stateAfter;  // Idle: closed with a rebind
    };
    for (const Case& c : {Case{"object", true, "Idle"}, Case{"component", true, "Idle"}, Case{"object", false, "Close"}}) {
        SCOPED_TRACE(std::string(c.how) + (c.open ? " open" : " closed"));
        if (c.open) popup->OpenAnimator(true);
        else popup->CloseAnimator(true);
        Frames(2);
        if (std::string(c.how) == "object") popup->gameObject().SetActive(false);
        else popup->SetEnabled(false);
        EXPECT_FALSE(Flag("open"));
        EXPECT_TRUE(Flag("close"));
        EXPECT_EQ(State(), c.stateAfter);
        popup->gameObject().SetActive(true);
        popup->SetEnabled(true);
        Frames(1);
        EXPECT_EQ(State(), "Close");
    }
}

TEST_F(PopupAnimatorTest, InterruptedClipLeavesTheClickBlockerActive) {
    popup->OpenAnimator(true);
    Frames(5);
    EXPECT_TRUE(blocker->activeSelf());
    popup->SetAnimation("Idle");
    // If the flag stayed set, Idle would lead straight back to Open.
    popup->SetBool("open", false);
    // Longer than the 13 frames the cut-off clip had left, so an end event that still fired would
    // show in the journal.
    Frames(30);
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_EQ(Journal(), (Strings{"open.start-"}));
}

TEST_F(PopupAnimatorTest, CustomParameterNamesPauseResumeAndEnable) {
    popup->openBool = "show";
    popup->closeBool = "hide";
    popup->OpenAnimator(true);
    EXPECT_TRUE(Flag("show"));
    EXPECT_FALSE(Flag("open"));
    Frames(3);
    EXPECT_EQ(State(), "Open");

    popup->PauseAnim();
    EXPECT_EQ(animator->speed, 0);
    const float held = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    Frames(30);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, held);
    popup->ResumeAnim();
    EXPECT_EQ(animator->speed, 1);
    popup->SetEnableAnimator(false);
    EXPECT_FALSE(animator->enabled());
    Frames(30);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, held);
    popup->SetEnableAnimator(true);
    // Three of the clip's 18 frames ran before the pause, so 30 are enough to finish it. A single
    // start entry shows that neither pausing nor disabling restarted the clip.
    Frames(30);
    EXPECT_EQ(Journal(), (Strings{"open.start-", "open.end-"}));

    // SetAnimation plays from the start, also the running state.
    popup->SetAnimation("Open");
    Frames(1);
    EXPECT_EQ(Journal().back(), "open.start-");
}

TEST_F(PopupAnimatorTest, ShakeRestartsFromTheCentreStaysWithinTheStrengthAndEndsThere) {
    Engine::RectTransform& content = *popup->mainContentRect;
    content.SetAnchoredPosition({30, 40});
    // A two-second move, still running two frames later, gives Shake a tween to kill and an
    // off-centre position to reset.
    Engine::UiTweens::AnchorPos(content, {300, 400}, 2.0f);
    Frames(2);
    popup->Shake(0.5f, {20, 10}, 10, 90, Engine::Ease::Linear);
    EXPECT_EQ(content.anchoredPosition(), Engine::Vector2(0, 0));
    EXPECT_EQ(Engine::Tweens::Count(), 1u) << "the move was killed";
    float maxX = 0, maxY = 0;
    // 0.5 s is 30 frames, so the loop samples the whole shake and keeps the largest offset of each
    // axis, as the strengths differ (20 and 10).
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        maxX = std::max(maxX, std::fabs(content.anchoredPosition().x));
        maxY = std::max(maxY, std::fabs(content.anchoredPosition().y));
    }
    // Without this lower limit a shake that never moved the rect would pass the two upper ones.
    EXPECT_GT(maxX + maxY, 1.0f);
    EXPECT_LE(maxX, 20.0f + 1e-3f);
    EXPECT_LE(maxY, 10.0f + 1e-3f);
    Frames(2);
    EXPECT_EQ(Engine::Tweens::Count(), 0u);
    EXPECT_NEAR(content.anchoredPosition().x, 0, 1e-4);
    EXPECT_NEAR(content.anchoredPosition().y, 0, 1e-4);

    // Without a content rect nothing happens.
    popup->mainContentRect = nullptr;
    popup->Shake(0.5f, {20, 10}, 10, 90, Engine::Ease::Linear);
    EXPECT_EQ(Engine::Tweens::Count(), 0u);
}

}  // namespace
