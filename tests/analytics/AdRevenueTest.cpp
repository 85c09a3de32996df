/*
 * Checks which events and back-end calls one ad revenue report produces, and with what parameters.
 * The fixture adds three recorders to the tracking manager: one for events, one for attribution
 * (MMP) and one for mediation analytics. Tests send reports through TrackingManagerWrapper and
 * then compare the recorded text, where each parameter is written as key=value:kind, so a change
 * of order or value type fails as surely as a wrong value.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/TrackingManager.h"
#include "core/services/TrackingManagerWrapper.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {
using namespace AnalyticsTests;
using namespace Vankit::Analytics;
using Vankit::Core::AdState;
using Vankit::Core::AdTypes;
using Vankit::Core::MediationType;
using Case = AnalyticsConfigSDK::TrackingCase;
namespace ap = Vankit::AnalyticsPlatform;

// Value kinds as letters: s text, i int, l long, f float, d double, b bool, e enum name.
std::string Render(const TrackingPairs& p) {
    std::string out;
    for (const auto& [k, v] : p) {
        // The variant's index picks the letter, so this string has to follow the order of its
        // alternatives: index 1 is text and gives s, index 5 is double and gives d. A new
        // alternative needs a new letter at the same position.
        static const char kinds[] = "-silfdbe";
        out += " " + k + "=" + v.Text() + ":" + kinds[v.data().index()];
    }
    return out;
}

// Stores each event as its name followed by the rendered parameters, whichever LogEvent overload
// the manager uses.
struct EventRecorder : TrackingAdapter {
    std::vector<std::string> events;
    void LogEvent(const std::string& e) override { events.push_back(e); }
    void LogEvent(const std::string& e, const TrackingDictionary& p) override { events.push_back(e + Render(p.Entries())); }
    void LogEvent(const std::string& e, const TrackingPairs& p) override { events.push_back(e + Render(p)); }
    void SetUserProperty(const std::string&, const std::string&) override {}
    std::string TypeName() const override { return "EventRecorder"; }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        // The name ends at the first space; an event without parameters has none, and substr then
        // keeps the whole string.
        for (const auto& e : events) n.push_back(e.substr(0, e.find(' ')));
        return n;
    }
};

// One recorder serves both back-end interfaces, since they share the same TrackAdRevenue
// signature. It ignores ordinary events and keeps each revenue call as one line of text. With fail
// set it throws after recording.
template <class Base>
struct RevenueRecorder : Base {
    std::vector<std::string> calls;
    bool fail = false;
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const TrackingDictionary&) override {}
    void LogEvent(const std::string&, const TrackingPairs&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    std::string TypeName() const override { return "RevenueRecorder"; }
    void TrackAdRevenue(MediationType m, const std::string& format, double revenue, const std::string& net,
                        const std::string& currency, const std::string& unit, const std::string& placement) override {
        calls.push_back(Engine::Format("{0} {1} {2} {3} {4} {5} {6}", m, format, revenue, net, currency, unit, placement));
        if (fail) throw std::runtime_error("back end down");
    }
};

class AdRevenueTest : public AnalyticsTest {
protected:
    // Set in the constructor because gtest runs it before SetUp, so the base SetUp already sees
    // the value.
    AdRevenueTest() { withHooks = false; }
    void SetUp() override {
        AnalyticsTest::SetUp();
        // StartInit runs before the adapters are added, and the base SetUp before both.
        manager.StartInit();
        manager.AddAdapter(events);
        manager.AddMmpAdapter(mmp);
        manager.AddMediationAdapter(mediation);
    }
    AnalyticsConfigSDK& Settings() { return *manager.Settings(); }
    // Fixes the network, currency, unit and placement, which is why the expected lines below end
    // in "net USD unit inter_button". Tests vary just the mediation, the format and the amount.
    void Revenue(MediationType m, AdTypes f, double revenue = 0.5) {
        Vankit::Core::TrackingManagerWrapper::I().TrackAdRevenue(m, f, revenue, "net", "USD", "unit", "inter_button", 0.25);
    }
    TrackingManager& manager = TrackingManager::I();
    // The fixture shares ownership with the manager so that tests can read the records. gtest
    // builds a new fixture for each test, so the recorders start empty.
    std::shared_ptr<EventRecorder> events = std::make_shared<EventRecorder>();
    std::shared_ptr<RevenueRecorder<MmpAdapter>> mmp = std::make_shared<RevenueRecorder<MmpAdapter>>();
    std::shared_ptr<RevenueRecorder<MediationAnalyticsAdapter>> mediation =
        std::make_shared<RevenueRecorder<MediationAnalyticsAdapter>>();
};

TEST_F(AdRevenueTest, EventsPerMediationAndWhoseRevenueReachesTheAttributionBackEnds) {
    struct Row {
        MediationType m;
        bool linked;
        std::vector<std::string> events;
        bool toMmp;
    };
    // Linking Firebase to AdMob drops ad_impression for admob, while ironSource still sends it
    // when linked. In these rows just max and ironSource reach the attribution back end, and the
    // order of names within a row is part of the check.
    const Row rows[] = {
        {MediationType::admob, false, {"ad_impression", "ad_revenue_sdk", "ad_impression_admob"}, false},
        {MediationType::pubscale, false, {"ad_impression", "ad_revenue_sdk", "ad_impression_admob"}, false},
        {MediationType::admob, true, {"ad_revenue_sdk", "ad_impression_admob"}, false},
        {MediationType::max, false, {"ad_impression", "ad_impression_mediation", "ad_revenue_sdk"}, true},
        {MediationType::ironSource, true, {"ad_impression", "ad_impression_mediation", "ad_revenue_sdk"}, true},
        {MediationType::costcenter_s2sbidding, false,
         {"ad_impression", "ad_impression_mediation", "in_house_mediation_revenue", "ad_revenue_sdk"}, false},
        {MediationType::yandex, false, {"ad_impression", "ad_impression_mediation", "ad_impression_admob", "ad_revenue_sdk"}, false},
        {MediationType::adx, false, {"ad_impression", "ad_impression_mediation", "ad_impression_admob", "ad_revenue_sdk"}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(Engine::EnumToString(r.m) + (r.linked ? " linked" : ""));
        // The recorders and the manager live across rows, so each row clears the records and sets
        // its own link flag.
        events->events.clear();
        mmp->calls.clear();
        mediation->calls.clear();
        manager.isFirebaseLinkAdmob = r.linked;
        Revenue(r.m, AdTypes::interstitial);
        EXPECT_EQ(events->Names(), r.events);
        EXPECT_EQ(mmp->calls.size(), r.toMmp ? 1u : 0u);
        // Mediation analytics gets one call in each row, including those whose revenue is kept
        // from the attribution back end.
        EXPECT_EQ(mediation->calls.size(), 1u);
    }
}

TEST_F(AdRevenueTest, ParameterSetsKeepTheirKeysOrderAndKinds) {
    // Sets different general and interstitial locations, so the expected text shows which of the
    // two an event used.
    manager.Level = 3;
    manager.PlayMode = "mode_2";
    manager.SetLocation("gameplay");
    manager.SetInterstitialLocation("victory");
    Revenue(MediationType::max, AdTypes::native_fullscreen);
    ASSERT_EQ(events->events.size(), 3u);
    // The order differs between events: currency comes before value here, while ad_revenue_sdk
    // puts value first. The native_fullscreen format is reported as rewarded_inter in both, and in
    // the attribution call.
    EXPECT_EQ(events->events[0],
              "ad_impression ad_platform=max:e ad_network=net:s ad_format=rewarded_inter:s currency=USD:s value=0.5:d "
              "placement=inter_button:s");
    // The reported name read back gives the general location.
    EXPECT_EQ(events->events[2],
              "ad_revenue_sdk ad_platform=max:e ad_network=net:s ad_format=rewarded_inter:s value=0.5:d currency=USD:s "
              "play_mode=mode_2:s level=3:i location=gameplay:s placement=inter_button:s");
    EXPECT_EQ(mmp->calls, std::vector<std::string>{"max rewarded_inter 0.5 net USD unit inter_button"});

    events->events.clear();
    // Longer than the 100 characters that the ads event keeps of an error text, so the cut shows
    // in the result.
    const std::string error150(150, 'x');
    Vankit::Core::TrackingManagerWrapper::I().TrackingAdEvent(MediationType::admob, "net", AdTypes::interstitial,
                                                              AdState::ShowFailed, "inter_button", error150, 1.5f,
                                                              0.25f, 2);
    Vankit::Core::TrackingManagerWrapper::I().TrackingAdClick(MediationType::admob, AdTypes::native_fullscreen, 0.5,
                                                              "net", "USD", "p");
    Vankit::Core::TrackingManagerWrapper::I().TrackingAdLoad(MediationType::admob, AdTypes::banner, "net", "p", 2.5);
    Vankit::Core::TrackingManagerWrapper::I().TrackingMediationEvent(0, 3, "none");
    ASSERT_EQ(events->events.size(), 4u);
    // An interstitial takes the interstitial location, victory, rather than gameplay. The load and
    // show times are floats (f), and the retry count is an int (i).
    EXPECT_EQ(events->events[0], "ads play_mode=mode_2:s ad_format=interstitial:s level=3:i ad_network=net:s "
                                 "ad_state=ShowFailed:e ad_button=:s location=victory:s mediation=admob:e time_event=0:i "
                                 "placement=inter_button:s ad_error_code=" +
                                     std::string(100, 'x') + ":s ad_load_time=1.5:f ad_show_time=0.25:f ad_load_retry=2:i");
    // The caller's format gives the click's location; its revenue is the caller's amount.
    EXPECT_EQ(events->events[1], "ad_click_sdk ad_platform=admob:e ad_network=net:s ad_format=rewarded_inter:s "
                                 "value=0.5:d currency=USD:s play_mode=mode_2:s level=3:i location=gameplay:s "
                                 "placement=p:s");
    // The load time is a double here (d), unlike the float ad_load_time of the ads event.
    EXPECT_EQ(events->events[2],
              "ad_load ad_platform=admob:e ad_network=net:s ad_format=banner:s placement=p:s time_load=2.5:d");
    // The caller passes plain integers, but the event carries enum values, rendered as
    // InitializeSuccess and admob with kind e.
    EXPECT_EQ(events->events[3], "mediation mediation_state=InitializeSuccess:e mediation=admob:e time_event=0:i "
                                 "ad_error_code=none:s");
}

TEST_F(AdRevenueTest, ShareAndZeroRevenueCases) {
    // Half of the revenue is reported: 0.5 becomes 0.25 wherever it isn't zeroed.
    Settings().percentageOfRevenue = 50;
    Settings().trackingCase = {Case::ZeroRevenueNativeAdmob};  // also lets AdMob reach the attribution back-ends
    Revenue(MediationType::admob, AdTypes::native, 0.5);
    ASSERT_EQ(events->Names(), (std::vector<std::string>{"ad_impression_native_admob", "ad_impression",
                                                         "ad_revenue_sdk", "ad_impression_admob"}));
    EXPECT_NE(events->events[0].find("value=0.25:d"), std::string::npos);
    // The zero-revenue case empties the value of ad_impression alone; ad_impression_native_admob,
    // ad_revenue_sdk and both back ends still get 0.25.
    EXPECT_NE(events->events[1].find("value=0:d"), std::string::npos);
    EXPECT_NE(events->events[2].find("value=0.25:d"), std::string::npos);
    EXPECT_EQ(mmp->calls, std::vector<std::string>{"admob native 0.25 net USD unit inter_button"});
    EXPECT_EQ(mediation->calls, mmp->calls);

    events->events.clear();
    // The mediation record is not cleared, as it isn't checked again in this test.
    mmp->calls.clear();
    // The two added cases extend the zero to ad_revenue_sdk and to the attribution call, which
    // both carried 0.25 a moment ago.
    Settings().trackingCase = {Case::ZeroRevenueNativeAdmob, Case::AdRevenueSdkCostCenterFollowZeroRevenue,
                               Case::AdRevenueMMPFollowZeroRevenue};
    Revenue(MediationType::admob, AdTypes::native, 0.5);
    EXPECT_NE(events->events[2].find("value=0:d"), std::string::npos);
    EXPECT_EQ(mmp->calls, std::vector<std::string>{"admob native 0 net USD unit inter_button"});

    events->events.clear();
    // With UseCostCenter off, the event recorder gets nothing for a max banner, though the table
    // above shows three events for max.
    Settings().UseCostCenter = false;
    Revenue(MediationType::max, AdTypes::banner, 0.5);
    EXPECT_TRUE(events->events.empty());
}

TEST_F(AdRevenueTest, AFailingBackEndIsWarnedAndSkipped) {
    mmp->fail = true;
    mediation->fail = true;
    // max is used because its revenue reaches both back ends; a mediation kept from attribution
    // would never make that recorder throw.
    Revenue(MediationType::max, AdTypes::banner);
    // The three events for max still arrive although both back ends throw. One warning for each
    // also shows that the attribution failure doesn't stop the mediation call.
    EXPECT_EQ(events->Names().size(), 3u);
    EXPECT_EQ(Count(Engine::LogType::Warning, Line("Warning", "[Vankit] Send MMP tracking ad revenue error: back end down")), 1u);
    EXPECT_EQ(Count(Engine::LogType::Warning,
                    Line("Warning", "[Vankit] Send mediation tracking ad revenue error: back end down")),
              1u);
}

}  // namespace
