#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/VibrationData.h"
#include "core/vibration/Vibration.h"
#include "core/vibration/VibrationManager.h"
#include "engine/bridge/Bridge.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/World.h"
#include "platform/android/AndroidRuntime.h"
#include "tests/support/DataTestFixture.h"

using namespace Vankit::Vibration;
using Engine::LogType;
using Platform::Android::AndroidRuntime;
using Log = std::vector<std::string>;

namespace {

class VibrationTest : public DataTests::DataStoreTest {
protected:
    static void SetApiLevel(int level) {
        auto& p = Engine::Device::MutableProfile();
        p.apiLevel = level;
        p.operatingSystem = "Android OS / API-" + std::to_string(level) + " (build)";
    }
    static VibrationManager& Manager() { return *VibrationManager::Instance(); }
    static Log Vibrations() {
        Log out = AndroidRuntime::VibratorLog();
        AndroidRuntime::ClearVibratorLog();
        return out;
    }
};

TEST_F(VibrationTest, TypesVibrateTheirPresetLengthAndAnExplicitLengthWins) {
    struct Case {
        HapticType type;
        long long ms;
        Log expected;
    };
    const auto one = [](int ms) { return Log{"effect oneShot " + std::to_string(ms) + " ms amplitude -1"}; };
    const std::vector<Case> cases = {
        {HapticType::VerySmall, 0, one(20)}, {HapticType::Tiny, 0, one(25)},      {HapticType::Small, 0, one(30)},
        {HapticType::Medium, 0, one(35)},    {HapticType::Large, 0, one(45)},     {HapticType::VeryLarge, 0, one(55)},
        {HapticType::Huge, 0, one(65)},      {HapticType::Gigantic, 0, one(75)},  {HapticType::Enormous, 0, one(85)},
        {HapticType::Immense, 0, one(135)},  {HapticType::None, 0, {}},           {static_cast<HapticType>(11), 0, {}},
        {HapticType::None, 200, one(200)},   {HapticType::Immense, 1, one(1)},    {HapticType::Large, -5, one(45)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " / " + std::to_string(c.ms));
        Manager().Vibrate(c.type, c.ms);
        EXPECT_EQ(Vibrations(), c.expected);
    }
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

TEST_F(VibrationTest, TheSettingOffSilencesEveryRequest) {
    Vankit::Core::VibrationData::Instance().SetVibrate(false);
    for (auto [type, ms] : {std::pair{HapticType::Large, 0LL}, std::pair{HapticType::None, 200LL},
                            std::pair{HapticType::Immense, 1LL}})
        Manager().Vibrate(type, ms);
    EXPECT_TRUE(Vibrations().empty());
    Vankit::Core::VibrationData::Instance().SetVibrate(true);
    Manager().Vibrate(HapticType::Tiny, 0);
    EXPECT_EQ(Vibrations(), Log{"effect oneShot 25 ms amplitude -1"});
}

TEST_F(VibrationTest, BelowApi26LengthsAndPatternsGoStraightToTheVibrator) {
    SetApiLevel(25);
    Manager().Vibrate(HapticType::Large, 0);
    Manager().VibrateWaveform({0, 30, 20, 30}, 1);
    Vibration::VibrateNope();
    EXPECT_EQ(Vibrations(), (Log{"vibrate 45 ms", "pattern [0, 30, 20, 30] repeat 1", "pattern [0, 50, 50, 50] repeat -1"}));
    const auto calls = Engine::Bridge::CallLog();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "android.os.Vibrator.vibrate(long=45)"), calls.end());
}

TEST_F(VibrationTest, FromApi26EffectsCarryTheDefaultAmplitude) {
    SetApiLevel(26);
    Manager().VibrateWaveform({0, 30, 20, 30}, -1);
    Vibration::VibrateNope();
    Vibration::Vibrate();
    Vibration::CancelAndroid();
    EXPECT_EQ(Vibrations(), (Log{"effect waveform [0, 30, 20, 30] repeat -1", "effect waveform [0, 50, 50, 50] repeat -1",
                                 "effect oneShot 500 ms amplitude -1", "cancel"}));
}

TEST_F(VibrationTest, ApiLevelIsTheTwoCharactersAfterTheMarker) {
    struct Case {
        const char* os;
        int level;
    };
    for (const Case c : {Case{"Android OS 14 / API-34 (UP1A)", 34}, Case{"Android OS 7.1.2 / API-25", 25},
                         Case{"API-9 beta", 9}, Case{"API-100", 10}, Case{"Android OS 14", 0}, Case{"API-", 0},
                         Case{"API-x1", 0}, Case{"", 0}}) {
        EXPECT_EQ(Vibration::ParseApiLevel(c.os), c.level) << c.os;
    }
    Engine::Device::MutableProfile().operatingSystem = "Android OS 14 / API-34";
    EXPECT_EQ(Vibration::AndroidVersion(), 34);
    Engine::Device::MutableProfile().operatingSystem = "Android OS 14";
    EXPECT_EQ(Vibration::AndroidVersion(), 0);  // read as level 0: the direct vibrator calls
    Manager().Vibrate(HapticType::Small, 0);
    EXPECT_EQ(Vibrations(), Log{"vibrate 30 ms"});
    Engine::Device::MutableProfile().platform = "Editor";
    Engine::Device::MutableProfile().operatingSystem = "Android OS 14 / API-34";
    EXPECT_EQ(Vibration::AndroidVersion(), 0);
}

TEST_F(VibrationTest, ARequestBeforeTheManagerStartsConnectsOnFirstUseAndOnlyOnce) {
    EXPECT_FALSE(VibrationManager::IsInstanceValid());
    EXPECT_FALSE(Vibration::initialized());
    Manager().Vibrate(HapticType::Large, 0);  // same frame as the manager's creation
    EXPECT_TRUE(Vibration::initialized());
    EXPECT_EQ(Vibrations(), Log{"effect oneShot 45 ms amplitude -1"});
    Frames(2);  // the manager's start finds the connection made
    Manager().Vibrate(HapticType::Tiny, 0);
    EXPECT_EQ(Vibrations(), Log{"effect oneShot 25 ms amplitude -1"});
    std::size_t opened = 0;
    for (const auto& line : Engine::Bridge::CallLog()) opened += line == "engine.android.Player.currentActivity";
    EXPECT_EQ(opened, 1u);
}

TEST_F(VibrationTest, InstanceMakesOneManagerKeptAcrossLoadsAndIgnoresPlacedOnes) {
    LoadScene("A", [](Engine::Scene& s) { s.CreateObject("Placed").AddComponent<VibrationManager>(); });
    EXPECT_FALSE(VibrationManager::IsInstanceValid());
    VibrationManager* made = VibrationManager::Instance().get();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->name(), "Placed");
    EXPECT_EQ(made->name(), "VibrationManager");
    EXPECT_TRUE(made->gameObject().scene()->isPersistentSet());
    EXPECT_EQ(VibrationManager::Instance().get(), made);
    LoadScene("B", [](Engine::Scene&) {});
    EXPECT_TRUE(VibrationManager::IsInstanceValid());
    EXPECT_EQ(VibrationManager::Instance().get(), made);
}

TEST_F(VibrationTest, OffAMobilePlatformNothingVibratesAndNothingReachesTheBridge) {
    Engine::Device::MutableProfile().platform = "Editor";
    Manager().Vibrate(HapticType::Large, 0);
    Manager().Vibrate(HapticType::None, 200);
    Manager().VibrateWaveform({0, 50}, -1);
    Vibration::Vibrate();
    Vibration::VibrateNope();
    Vibration::CancelAndroid();
    Frames(1);
    EXPECT_FALSE(Vibration::HasVibrator());
    EXPECT_TRUE(Vibration::initialized());
    EXPECT_TRUE(Vibrations().empty());
    EXPECT_TRUE(Engine::Bridge::CallLog().empty());
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

TEST_F(VibrationTest, HasVibratorAsksTheApplicationContextsService) {
    for (bool has : {true, false}) {
        Engine::Device::MutableProfile().hasVibrator = has;
        EXPECT_EQ(Vibration::HasVibrator(), has);
    }
    const auto calls = Engine::Bridge::CallLog();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "android.content.Context.VIBRATOR_SERVICE"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "android.app.Application.getSystemService(String=\"vibrator\")"),
              calls.end());
}

TEST_F(VibrationTest, BridgeFailuresAreLoggedAndGoNoFurther) {
    Engine::Bridge::InjectFault("android.os.Vibrator", "vibrate", "java.lang.SecurityException", "no VIBRATE permission");
    Manager().Vibrate(HapticType::Large, 0);
    EXPECT_TRUE(log->Has(LogType::Error,
                         "[default] [Error] [Vankit] Vibration: java.lang.SecurityException: no VIBRATE permission "
                         "(at android.os.Vibrator.vibrate)"));
    Engine::Bridge::ClearFaults();
    Manager().Vibrate(HapticType::Large, 0);
    EXPECT_EQ(Vibrations(), Log{"effect oneShot 45 ms amplitude -1"});
}

TEST_F(VibrationTest, AFailedConnectionIsLoggedOnceAndLaterRequestsFailQuietly) {
    Engine::Bridge::InjectFault("android.content.Context", "getSystemService", "java.lang.RuntimeException",
                                "service gone");
    Manager().Vibrate(HapticType::Large, 0);
    EXPECT_TRUE(log->Has(LogType::Error,
                         "[default] [Error] [Vankit] Vibration: java.lang.RuntimeException: service gone "
                         "(at engine.android.PlayerActivity.getSystemService)"));
    EXPECT_TRUE(Vibration::initialized());
    EXPECT_TRUE(Vibrations().empty());
    Manager().Vibrate(HapticType::Large, 0);  // no vibrator handle: one error line per request, nothing thrown
    EXPECT_EQ(log->CountContaining(LogType::Error, "[Vankit] Vibration: "), 3u);
}

}  // namespace
