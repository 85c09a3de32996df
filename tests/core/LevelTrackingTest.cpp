#include <gtest/gtest.h>

#include <stdexcept>

#include "core/ads/AdTypes.h"
#include "core/services/ILevelTracking.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingLevelTracking.h"

using namespace Vankit::Core;
using TPC = TrackingParamCustom;

namespace {

class LevelTrackingTest : public TestSupport::EngineTest {};

TEST_F(LevelTrackingTest, CallsReachOnlyTheRegisteredPort) {
    LevelTracking::TrackingLevelStart(TPC::GameModeName::mode_1);  // dropped, not queued
    TestSupport::RecordingLevelTracking port;
    LevelTracking::SetLevelTracking(&port);
    LevelTracking::TrackingLevelStartGame(3, TPC::GameModeName::mode_2, 1, 0);
    LevelTracking::TrackingLevelEndGame(3, TPC::GameModeName::mode_2, TPC::LevelFailedReason::lose, false, 1, 2,
                                        4.5f, "Tree_Whip");
    LevelTracking::TrackingLevelStart(TPC::GameModeName::mode_4);
    LevelTracking::TrackingLevelEnd(TPC::GameModeName::mode_4, true, TPC::LevelFailedReason::none);
    LevelTracking::SetLocationStart(TPC::LocationStartType::gameplay);
    EXPECT_EQ(LevelTracking::LocationStart(), TPC::LocationStartType::gameplay);
    LevelTracking::SetLevelTracking(nullptr);
    LevelTracking::TrackingLevelEnd(TPC::GameModeName::mode_4, true, TPC::LevelFailedReason::none);
    EXPECT_EQ(port.lines, (std::vector<std::string>{
                              "level_start_game 3 mode_2 1 0",
                              "level_end_game 3 mode_2 lose False 1 2 4.5 Tree_Whip",
                              "level_start mode_4",
                              "level_end mode_4 True none",
                              "location_start gameplay",
                          }));
}

TEST_F(LevelTrackingTest, EachCallWithNothingRegisteredWarnsOnce) {
    LevelTracking::TrackingLevelStart(TPC::GameModeName::mode_1);
    LevelTracking::SetUserProperties(TPC::UserProperties::win_streak_n, 2);
    EXPECT_EQ(LevelTracking::LocationStart(), TPC::LocationStartType::none);
    EXPECT_EQ(log->CountOfType(Engine::LogType::Warning), 2u);
    EXPECT_EQ(log->Count(Engine::LogType::Warning,
                         "[AnalyticsPlatform] [Warning] [Vankit] LevelTracking: no level tracking is registered; "
                         "TrackingLevelStart dropped"),
              1u)
        << log->Lines().front().text;
}

TEST_F(LevelTrackingTest, UserPropertyValuesTravelAsTheSystemsTexts) {
    TestSupport::RecordingLevelTracking port;
    LevelTracking::SetLevelTracking(&port);
    LevelTracking::SetUserProperties(TPC::UserProperties::current_level, 7);
    LevelTracking::SetUserProperties(TPC::UserProperties::win_streak_n, 1.5f);
    LevelTracking::SetUserProperties(TPC::UserProperties::lose_streak_n, 2.0);
    LevelTracking::SetUserProperties(TPC::UserProperties::active_day_n, true);
    LevelTracking::SetUserProperties(TPC::UserProperties::current_play_mode, TPC::GameModeName::mode_3);
    LevelTracking::SetUserProperties(TPC::UserProperties::connection_type, "wifi");
    EXPECT_EQ(port.lines, (std::vector<std::string>{
                              "user_property current_level 7",
                              "user_property win_streak_n 1.5",
                              "user_property lose_streak_n 2",
                              "user_property active_day_n True",
                              "user_property current_play_mode mode_3",
                              "user_property connection_type wifi",
                          }));
}

struct ThrowingPort : TestSupport::RecordingLevelTracking {
    void TrackingLevelStart(GameModeName) override { throw std::runtime_error("port failed"); }
};

TEST_F(LevelTrackingTest, PortExceptionsReachTheCaller) {
    ThrowingPort port;
    LevelTracking::SetLevelTracking(&port);
    EXPECT_THROW(LevelTracking::TrackingLevelStart(TPC::GameModeName::mode_1), std::runtime_error);
}

TEST_F(LevelTrackingTest, ARegistrationDoesNotOutliveTheProcessReset) {
    TestSupport::RecordingLevelTracking port;
    LevelTracking::SetLevelTracking(&port);
    Engine::ProcessState::ResetForTests();
    EXPECT_EQ(LevelTracking::Registered(), nullptr);
}

TEST(GameVocabularyTest, NamesAndNumbers) {
    struct Case {
        std::string name;
        int value;
        std::string expected;
        int expectedValue;
    };
    const Case cases[] = {
        {Engine::EnumToString(TPC::GameModeName::mode_4), int(TPC::GameModeName::mode_4), "mode_4", 4},
        {Engine::EnumToString(TPC::LevelFailedReason::game_back_home), int(TPC::LevelFailedReason::game_back_home),
         "game_back_home", 3},
        {Engine::EnumToString(TPC::LocationStartType::gameplay), int(TPC::LocationStartType::gameplay), "gameplay", 2},
        {Engine::EnumToString(TPC::UserProperties::lose_streak_n), int(TPC::UserProperties::lose_streak_n),
         "lose_streak_n", 6},
        {Engine::EnumToString(TPC::TypeConnection::unknown), int(TPC::TypeConnection::unknown), "unknown", 4},
        {Engine::EnumToString(TPC::ItemResourceType::skin), int(TPC::ItemResourceType::skin), "skin", 3},
        {Engine::EnumToString(TPC::ButtonName::btn_five_star), int(TPC::ButtonName::btn_five_star), "btn_five_star",
         9},
        {Engine::EnumToString(TPC::ScreenName::popup_rate), int(TPC::ScreenName::popup_rate), "popup_rate", 6},
        {Engine::EnumToString(MediationState::None), int(MediationState::None), "None", 0},
        {Engine::EnumToString(MediationState::InitializeRequest), int(MediationState::InitializeRequest),
         "InitializeRequest", 1},
        {Engine::EnumToString(MediationState::InitializeFailed), int(MediationState::InitializeFailed),
         "InitializeFailed", 2},
        {Engine::EnumToString(MediationState::InitializeSuccess), int(MediationState::InitializeSuccess),
         "InitializeSuccess", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, c.expected);
        EXPECT_EQ(c.value, c.expectedValue) << c.expected;
    }
}

}  // namespace
