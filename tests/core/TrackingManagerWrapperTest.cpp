/*
 * Registers recording managers one after another with the wrapper's shared instance, sends reports
 * through it and compares the lines each recorder kept. A report goes to the manager set at the
 * time of the call, so order matters: what a recorder holds depends on which SetTrackingManager
 * call came last before each report.
 */
#include <gtest/gtest.h>

#include "core/services/TrackingManagerWrapper.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingTracking.h"

using namespace Vankit::Core;

namespace {

class TrackingManagerWrapperTest : public TestSupport::EngineTest {};

TEST_F(TrackingManagerWrapperTest, ReportsReachOnlyTheRegisteredManager) {
    auto& w = TrackingManagerWrapper::Instance();
    w.TrackingAdLoad(MediationType::admob, AdTypes::banner, "net", "before", 1.0);  // dropped, not queued
    TestSupport::RecordingTrackingManager first, second;
    TrackingManagerWrapper::SetTrackingManager(&first);
    w.TrackingAdEvent(MediationType::max, "net", AdTypes::interstitial, AdState::ShowSuccess, "inter_button", "",
                      1.5f, 2.25f, 3);
    TrackingManagerWrapper::SetTrackingManager(&second);
    w.TrackAdRevenue(MediationType::admob, AdTypes::rewarded, 0.01, "n", "USD", "unit", "p", 1.0);
    w.TrackingAdClick(MediationType::admob, AdTypes::native, 0.5, "n", "USD", "p");
    w.TrackingMediationEvent(1, 2, "e");
    // Back to no manager, so the report that follows must leave both recorders unchanged.
    TrackingManagerWrapper::SetTrackingManager(nullptr);
    w.TrackingAdLoad(MediationType::admob, AdTypes::banner, "net", "after", 1.0);
    // The double blank before 1.5 is the empty string argument, which keeps its place in the line.
    EXPECT_EQ(first.lines, (std::vector<std::string>{"event max net interstitial ShowSuccess inter_button  1.5 2.25 3"}));
    EXPECT_EQ(second.lines, (std::vector<std::string>{"revenue admob rewarded 0.01 n USD unit p 1",
                                                      "click admob native 0.5 n USD p", "mediation 1 2 e"}));
}

// Fails only on the click; the wrapper's TrackingAdClick arrives at the manager as TrackAdClick.
struct Throwing : TestSupport::RecordingTrackingManager {
    void TrackAdClick(MediationType, AdTypes, double, const std::string&, const std::string&,
                      const std::string&) override {
        throw std::runtime_error("manager failed");
    }
};

TEST_F(TrackingManagerWrapperTest, ManagerExceptionsReachTheCaller) {
    Throwing t;
    TrackingManagerWrapper::SetTrackingManager(&t);
    EXPECT_THROW(TrackingManagerWrapper::I().TrackingAdClick(MediationType::admob, AdTypes::banner, 0, "", "", ""),
                 std::runtime_error);
}

}  // namespace
