#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/TrackingManager.h"
#include "core/services/ILevelTracking.h"
#include "shell/tracking/TrackingManagerCustom.h"
#include "tests/support/EngineFixture.h"

namespace {
using namespace Vankit::Analytics;
using P = TrackingParamCustom;

struct Recorder : TrackingAdapter {
    std::vector<std::string> lines;
    void LogEvent(const std::string& e) override { lines.push_back(e); }
    void LogEvent(const std::string& e, const TrackingDictionary& p) override { lines.push_back(e + Text(p.Entries())); }
    void LogEvent(const std::string& e, const TrackingPairs& p) override { lines.push_back("pairs " + e + Text(p)); }
    void SetUserProperty(const std::string& k, const std::string& v) override { lines.push_back("property " + k + "=" + v); }
    std::string TypeName() const override { return "Recorder"; }
    static std::string Text(const TrackingPairs& p) {
        std::string out;
        for (const auto& [k, v] : p) out += " " + k + "=" + v.Text();
        return out;
    }
};

class TrackingManagerCustomTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TrackingManager::I().AddAdapter(recorder);
        TrackingManagerCustom::Register();
        TrackingManager::I().Level = 5;
    }
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(TrackingManagerCustomTest, LevelEventsThroughThePort) {
    using Vankit::Core::LevelTracking;
    LevelTracking::SetLocationStart(P::LocationStartType::gameplay);
    LevelTracking::TrackingLevelStart(P::GameModeName::mode_2);
    LevelTracking::TrackingLevelEnd(P::GameModeName::mode_2, true, P::LevelFailedReason::none);
    LevelTracking::TrackingLevelEnd(P::GameModeName::mode_2, false, P::LevelFailedReason::replay);
    LevelTracking::TrackingLevelStartGame(3, P::GameModeName::mode_1, 2, 1);
    LevelTracking::TrackingLevelEndGame(3, P::GameModeName::mode_1, P::LevelFailedReason::quit, false, 2, 1, 12.5f, "null");
    LevelTracking::TrackingLevelEndGame(3, P::GameModeName::mode_1, P::LevelFailedReason::none, true, 2, 1, 3.0f, "x");
    LevelTracking::SetUserProperties(P::UserProperties::current_level, 7);
    LevelTracking::SetUserProperties(P::UserProperties::win_streak_n, 1.5f);
    LevelTracking::SetUserProperties(P::UserProperties::connection_type, P::TypeConnection::wifi);
    EXPECT_EQ(TrackingManagerCustom::LocationStart, P::LocationStartType::gameplay);
    EXPECT_EQ(TrackingManager::I().Level, 7);
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{
                                   "level_start play_mode=mode_2 level=5",
                                   "level_end play_mode=mode_2 level=5 success=True",
                                   "level_end play_mode=mode_2 level=5 success=False reason=replay",
                                   "level_start level=3 play_mode=mode_1 play_index=2 lose_index=1",
                                   "level_end level=3 play_mode=mode_1 success=False play_index=2 lose_index=1 "
                                   "duration_play=12.5 result=quit reason=quit lose_by=null",
                                   "level_end level=3 play_mode=mode_1 success=True play_index=2 lose_index=1 "
                                   "duration_play=3 result=win",
                                   "property current_level=7",
                                   "property win_streak_n=1.5",
                                   "property connection_type=wifi",
                               }));
}

TEST_F(TrackingManagerCustomTest, ExtrasFollowAndARepeatedKeySendsNothing) {
    TrackingManagerCustom::TrackingLevelStart(P::GameModeName::mode_1, {{"extra", 1}});
    TrackingManagerCustom::TrackingLevelStart(P::GameModeName::mode_1, {{"level", 9}});
    EXPECT_EQ(recorder->lines, std::vector<std::string>{"level_start play_mode=mode_1 level=5 extra=1"});
    EXPECT_EQ(log->CountContaining(Engine::LogType::Error, "parameter key level occurs twice"), 1u);
}

TEST_F(TrackingManagerCustomTest, ScreensAndResources) {
    TrackingManagerCustom::SetLocation(P::ScreenName::menu_home);
    TrackingManagerCustom::TrackingGameScreenButtonClick(P::ButtonName::btn_setting_home, P::ScreenName::popup_setting,
                                                         P::ScreenName::none, 0, "", 0, P::GameModeName::none);
    EXPECT_EQ(TrackingManagerCustom::GetLocation(), P::ScreenName::popup_setting);
    EXPECT_EQ(TrackingManagerCustom::GetPreLocation(), P::ScreenName::menu_home);
    EXPECT_NE(recorder->lines.back().find("screen_close=menu_home"), std::string::npos);
    TrackingManager::I().SetLocation("somewhere");
    EXPECT_EQ(TrackingManagerCustom::GetLocation(), P::ScreenName::none);
    TrackingManagerCustom::TrackingResource(P::ResourceState::None, P::ItemResourceType::coin, 1, 2,
                                            P::TypeGetResource::reward, P::TypeItem::reward, P::Booster::none,
                                            P::GameModeName::mode_1);
    EXPECT_EQ(recorder->lines.back().rfind("resource_sink ", 0), 0u);
}

}  // namespace
