#pragma once
// The Android side of vibration, through the Java bridge: the current activity's vibrator
// service, one-shot and waveform effects from API level 26, plain lengths and patterns below.
// Every operation does nothing off a mobile platform (only Android is one here). The handles
// are fetched once per run by Init; an operation that needs them before Init ran connects first.
// Bridge failures are logged ("[Vankit] Vibration: <what>", channel "default") and go no further.
#include <string_view>
#include <vector>

#include "core/vibration/HapticType.h"

namespace Vankit::Vibration {

class Vibration {
public:
    // The engine's default device vibration length.
    static constexpr long long kDefaultVibrationMilliseconds = 500;

    // Connects to the Android side once: the player's current activity, its "vibrator" system
    // service, its application context and, from API level 26, android.os.VibrationEffect.
    static void Init();
    static bool initialized();

    // The API level: the two characters after "API-" in the operating-system text, as decimal
    // digits; 0 off Android or when the text has no "API-" followed by a digit.
    static int AndroidVersion();
    // AndroidVersion's reading of an operating-system text.
    static int ParseApiLevel(std::string_view operatingSystem);

    static void VibrateAndroid(long long milliseconds);
    // Alternating wait and vibrate lengths in ms, repeated from index `repeat` (-1: once).
    static void VibrateAndroid(const std::vector<long long>& pattern, int repeat);

    static void VibrateVerySmall();
    static void VibrateTiny();
    static void VibrateSmall();
    static void VibrateMedium();
    static void VibrateLarge();
    static void VibrateVeryLarge();
    static void VibrateHuge();
    static void VibrateGigantic();
    static void VibrateEnormous();
    static void VibrateImmense();
    // The pattern {0, 50, 50, 50} once.
    static void VibrateNope();
    static void CancelAndroid();
    // The application context's vibrator service says it has a vibrator; false off Android.
    static bool HasVibrator();
    // The engine's default vibration (a one-shot of kDefaultVibrationMilliseconds).
    static void Vibrate();

    // iPhone haptics: nothing here.
    static void VibrateIOS(ImpactFeedbackStyle style);
    static void VibrateIOS(NotificationFeedbackStyle style);
    static void VibrateIOS_SelectionChanged();

    static bool IsMobilePlatform();

private:
    static void Preset(HapticType type);
};

}  // namespace Vankit::Vibration
