/*
 * Drives the banner control through failing, late and hidden units and checks which unit ends up
 * on screen. A group holds one or more adapters, and a unit that fails as often as the record's
 * limit allows makes the control move on: to the default group "none", back to a remembered group,
 * or to the next adapter of the same group. The tests follow this through the show and hide
 * counters of the fakes and through exact log lines. The limit has to be set after SetUp and
 * before Show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mediation/AdRecords.h"
#include "tests/mediation/ControlsFixture.h"

namespace {

using namespace MediationTests;
using Engine::LogType;
using Vankit::Core::AdPositionSDK;
using Vankit::Mediation::BannerControl;
using Vankit::Remote::BannerConfigSDK;

constexpr int kFar = BannerControl::kFarOffset;

class BannerControlTest : public ControlsTest {
public:
    BannerControl& Control() { return BannerControl::Instance(); }
    // Unlike the fixture's full-screen helper, this one registers the fake without marking it
    // loaded, so a Show has to wait for a load unless the test calls SetLoaded.
    template <class F = FakeBannerAdapter>
    std::shared_ptr<F> AddBanner(const std::string& group, int priority, FakeAdBehaviour b = {}) {
        auto fake = std::make_shared<F>(group, MediationType::admob, priority, b);
        Control().Add(group, fake);
        return fake;
    }
    // A unit that never fills: it fails after 0.05 seconds and tries again 0.05 seconds later, so
    // about every 6 frames. Tests adjust the returned copy.
    static FakeAdBehaviour Failing() {
        FakeAdBehaviour b;
        b.fill = false;
        b.loadLatency = 0.05;
        b.retryBackoff = 0.05;
        return b;
    }
    // Counts how often the unit reached its failure limit. The text must match the control's log
    // line exactly.
    std::size_t Fallbacks(const std::string& id) const {
        return log->Count(LogType::Error, "[Mediation] [Error] [Vankit] BannerControl: Callback: " + id +
                                              " cannot load, check all banners");
    }
};

TEST_F(BannerControlTest, AFailingNativeUnitFallsBackToTheDefaultBannerAtTheLimit) {
    struct Case {
        int limit;
        int failuresBeforeFallback;
    };
    // A limit of 0 acts like 1: there is nothing to react to before the first failure, and that
    // one already triggers the fallback.
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.limit);
        Engine::ProcessState::ResetForTests();
        ControlsTest::SetUp();
        BannerConfigSDK::Instance()->MaxLoadFailedCount = c.limit;
        FakeAdBehaviour b = Failing();
        b.retryBackoff = 1.0;  // one failure a second
        auto native = AddBanner<FakeNativeBannerAdapter>("native", 0, b);
        auto fallback = AddBanner("none", 0);
        Control().Show("native", true, AdPositionSDK::None, kFar, kFar, true);
        // ASSERT ends the test here, because the next line dereferences the optional.
        ASSERT_TRUE(native->expandable.has_value());
        EXPECT_EQ(native->expandable->duration, 5.0f);
        EXPECT_EQ(Control().NotDefaultBannerIdCallShow(), "native");
        // With limit 3 this runs twice, for failures 1 and 2, and the fallback stays unshown. The
        // 60 frames after the loop bring failure 3. With limits 1 and 0 the loop body does not
        // run.
        for (int i = 1; i < c.failuresBeforeFallback; ++i) {
            Frames(60);
            EXPECT_EQ(fallback->showCalls, 0) << "failure " << i;
        }
        Frames(60);
        EXPECT_EQ(Fallbacks("native"), 1u);
        EXPECT_GE(fallback->showCalls, 1);
        EXPECT_TRUE(log->Has(LogType::Log, "[Mediation] [Info] [Vankit] BannerControl: Not default banner: native "
                                           "cannot load, show default banner"));
        // The abandoned unit loses its callbacks, so its own later retries cannot start another
        // fallback.
        EXPECT_FALSE(native->hasCallbacks);
        FramesUntil([&] { return fallback->IsShowed(); }, 60);
        EXPECT_TRUE(fallback->IsShowed());
    }
}

TEST_F(BannerControlTest, AFailingDefaultBannerReturnsToTheRememberedGroupWithAFreshCount) {
    auto native = AddBanner<FakeNativeBannerAdapter>("native", 0, Failing());
    auto none = AddBanner("none", 0, Failing());
    Control().Show("native", false, AdPositionSDK::None, kFar, kFar, true);
    FramesUntil([&] { return Fallbacks("native") == 1; }, 600);
    Control().Show("mrec", false, AdPositionSDK::None, kFar, kFar, true);  // unknown, remembers nothing
    // The request for an unknown group must not overwrite the remembered one, since the failing
    // default banner needs it to find its way back.
    EXPECT_EQ(Control().NotDefaultBannerIdCallShow(), "native");
    FramesUntil([&] { return Fallbacks("none") == 1; }, 600);
    EXPECT_TRUE(log->Has(LogType::Log, "[Mediation] [Info] [Vankit] BannerControl: Mediation Banner: none cannot "
                                       "load, check loop fallback"));
    // The first show came from the test, so a second one can come from the fallback alone.
    EXPECT_GE(native->showCalls, 2);  // shown again by the fallback
    EXPECT_TRUE(log->Has(LogType::Error, "[Mediation] [Error] [Vankit] BannerControl: mrec has not been loaded yet, "
                                         "please wait for AdManager Init"));
}

TEST_F(BannerControlTest, WithNothingRememberedAFailingUnitHandsOverToTheNextOfItsGroup) {
    BannerConfigSDK::Instance()->MaxLoadFailedCount = 1;
    FakeAdBehaviour b = Failing();
    b.retryBackoff = 100;  // no retry of their own
    // Registered from highest to lowest priority, which is also the order in which the control
    // visits them.
    auto first = AddBanner("none", 2, b);
    auto second = AddBanner("none", 1, b);
    auto third = AddBanner("none", 0, b);
    Control().Show("none", false, AdPositionSDK::None, kFar, kFar, false);
    EXPECT_EQ(first->showCalls, 1);
    // FramesUntil returns the number of frames it ran, and 30 is the cap. A result below 30
    // therefore proves that the handover happened in time.
    EXPECT_LT(FramesUntil([&] { return second->showCalls == 1; }, 30), 30);
    EXPECT_LT(FramesUntil([&] { return third->showCalls == 1; }, 30), 30);
    EXPECT_LT(FramesUntil([&] { return first->showCalls == 2; }, 30), 30);  // wraps to 0
    // The walk is back at the first unit and has not yet gone round a second time.
    EXPECT_EQ(second->showCalls, 1);
}

TEST_F(BannerControlTest, MrecSiblingsStayWhenOneLoadsAndOthersAreHidden) {
    struct Case {
        std::string group;
        bool siblingHidden;
    };
    // In "mrec" the sibling stays visible and keeps its callbacks when another unit loads; in
    // "none" it is hidden and its callbacks are removed.
    for (const auto& c : {Case{"mrec", false}, Case{"none", true}}) {
        SCOPED_TRACE(c.group);
        Engine::ProcessState::ResetForTests();
        ControlsTest::SetUp();
        auto loaded = AddBanner(c.group, 1);
        auto sibling = AddBanner(c.group, 0);
        sibling->SetLoaded();
        loaded->SetLoaded(false);
        // Shown directly on the adapter, past the control, so that a visible sibling exists before
        // the group is requested.
        sibling->Show(false, AdPositionSDK::None, 0, 0);
        sibling->SetCallback([](bool) {}, nullptr, nullptr, nullptr, nullptr);
        // First loaded in order is the sibling: mark it unloaded so the loop picks index 0.
        sibling->SetLoaded(false);
        Control().Show(c.group, false, AdPositionSDK::None, kFar, kFar, true);
        // Loaded again once the control has chosen index 0, so the sibling is a filled unit when
        // the chosen one reports its load.
        sibling->SetLoaded();
        FramesUntil([&] { return loaded->IsShowed(); }, 60);
        EXPECT_TRUE(loaded->IsShowed());
        EXPECT_EQ(sibling->hideCalls > 0, c.siblingHidden);
        EXPECT_EQ(sibling->hasCallbacks, !c.siblingHidden);
    }
}

TEST_F(BannerControlTest, ALateLoadOfAUnitLeftBehindShowsThatUnit) {
    BannerConfigSDK::Instance()->MaxLoadFailedCount = 1;
    FakeAdBehaviour first = Failing();
    first.fills = {false};  // fails once, then fills on its retry
    first.fill = true;
    first.retryBackoff = 0.5;
    FakeAdBehaviour slow;
    // 5 seconds is about 300 frames, longer than the test waits. The retry of the first unit, due
    // after about 0.6 seconds, is sure to load before this one.
    slow.loadLatency = 5.0;
    auto a = AddBanner("none", 1, first);
    auto b = AddBanner("none", 0, slow);
    Control().Show("none", false, AdPositionSDK::None, kFar, kFar, true);
    // 6 frames are 0.1 seconds: past the failure at 0.05, but well before the retry that follows
    // 0.5 seconds later.
    Frames(6);  // a failed: the loop moved on to b
    EXPECT_EQ(b->showCalls, 1);
    FramesUntil([&] { return a->IsShowed(); }, 120);
    EXPECT_TRUE(a->IsShowed());
    // The late unit replaces the one the loop had moved to, so two banners do not stay up
    // together.
    EXPECT_GE(b->hideCalls, 1);
    EXPECT_FALSE(b->IsShowed());
}

TEST_F(BannerControlTest, OnTheEditorRoadInlineReportsNameTheShownGroup) {
    FakeAdBehaviour b;
    b.inlineReports = true;
    auto native = AddBanner<FakeNativeBannerAdapter>("native", 0, b);
    std::vector<std::string> shown;
    BannerControl::OnBannerShow().Add([&](std::string id, Engine::Vector2, AdPositionSDK) { shown.push_back(id); });
    // No frame runs between this call and the checks, so the report arrives inside Show. The
    // control must know the new group before it calls the adapter, or the event would carry an old
    // name.
    Control().Show("native", false, AdPositionSDK::None, kFar, kFar, true);
    EXPECT_TRUE(native->IsShowed());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "native");
}

TEST_F(BannerControlTest, InlineFailuresEverywhereDoNotRecurseWithoutEnd) {
    // Native falls back to "none", and "none" returns to native. With no delay on either side, a
    // control that called straight through would exhaust the stack.
    BannerConfigSDK::Instance()->MaxLoadFailedCount = 0;
    FakeAdBehaviour b = Failing();
    b.inlineReports = true;
    AddBanner<FakeNativeBannerAdapter>("native", 0, b);
    AddBanner("none", 0, b);
    Control().Show("native", false, AdPositionSDK::None, kFar, kFar, true);
    Frames(3);
    Control().HideAll();
    // More than one fallback shows that the exchange did go on, and reaching this line shows that
    // it yields between rounds.
    EXPECT_GT(Fallbacks("native"), 1u);
}

TEST_F(BannerControlTest, ARemovedGroupLeavesItsContextSound) {
    FakeAdBehaviour b;
    b.loadLatency = 0.5;
    auto fake = AddBanner("none", 0, b);
    Control().Show("none", false, AdPositionSDK::None, kFar, kFar, true);
    // Removed while the load, 0.5 seconds or about 30 frames, is still under way.
    Control().Remove("none");
    Frames(60);
    EXPECT_TRUE(fake->IsShowed());  // the report reached the context that still holds it
    EXPECT_FALSE(Control().IsShowing(std::string("none")));
}

TEST_F(BannerControlTest, HidingByPositionAndAllFiresTheEventHidingByIdDoesNot) {
    int hides = 0;
    BannerControl::OnBannerHide().Add([&] { ++hides; });
    // Fires although no banner is registered yet.
    Control().HideAll();
    EXPECT_EQ(hides, 1);
    auto fake = AddBanner("none", 0);
    fake->SetLoaded();
    Control().Show("none", false, AdPositionSDK::None, kFar, kFar, true);
    Frames(2);
    // Requested with position None, the banner answers to Bottom.
    EXPECT_TRUE(Control().IsShowing(AdPositionSDK::Bottom));
    Control().Hide(std::string("none"));
    EXPECT_EQ(hides, 1);
    // The banner is already hidden by id, yet hiding by position still fires the event.
    Control().Hide(AdPositionSDK::Bottom);
    EXPECT_EQ(hides, 2);
    Control().SetEnable(false);
    Control().Show("none", false, AdPositionSDK::None, kFar, kFar, true);
    // Still 1 from the first request: while the control is disabled, Show does not reach the
    // adapter.
    EXPECT_EQ(fake->showCalls, 1);
    Answers load, missing;
    Control().LoadByMediationType("none", load.Callback(), MediationType::admob);
    Control().LoadByMediationType("missing", missing.Callback(), MediationType::admob);
    // Both answers are there without a frame: true for the registered group, even while disabled,
    // and false for the unknown one.
    EXPECT_EQ(load.values, std::vector<bool>{true});
    EXPECT_EQ(missing.values, std::vector<bool>{false});
    EXPECT_EQ(Control().GetRevenue("missing"), 0);
}

}  // namespace
