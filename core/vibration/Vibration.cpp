/*
 * Drives the Android vibrator service through Java handles kept in one process-wide State. An
 * operation wraps its work in a step and hands it to OnAndroid, which checks the platform, lets
 * Init fetch the handles, then runs the step and logs what it throws. The steps branch on the API
 * level: newer systems get a VibrationEffect object, older ones the raw length or pattern. The
 * named presets all funnel through Preset into the one-shot VibrateAndroid.
 */
#include "core/vibration/Vibration.h"

#include <cctype>
#include <exception>
#include <optional>
#include <string>

#include "core/logger/VLogger.h"
#include "engine/bridge/JavaClass.h"
#include "engine/bridge/JavaObject.h"
#include "engine/core/ProcessState.h"
#include "engine/device/DeviceProfile.h"

namespace Vankit::Vibration {

namespace {
constexpr const char* kPlayerClass = "engine.android.Player";
constexpr const char* kContextClass = "android.content.Context";
constexpr const char* kEffectClass = "android.os.VibrationEffect";
// Android has VibrationEffect from this level on; at level 25 the class must not be looked up, so
// each use is guarded by this check.
constexpr int kEffectApiLevel = 26;
// Android's DEFAULT_AMPLITUDE, which leaves the strength to the device.
constexpr int kDefaultAmplitude = -1;

struct State {
    std::optional<Engine::JavaClass> enginePlayer;
    Engine::JavaObject currentActivity;
    Engine::JavaObject vibrator;
    Engine::JavaObject context;
    std::optional<Engine::JavaClass> vibrationEffect;
    bool initialized = false;
};

// The State is allocated once and never deleted, so the pointer captured by the registered
// callback stays valid. The callback assigns a fresh State, which drops the handles and clears
// `initialized`, so the next operation connects again.
State& S() {
    static State* state = [] {
        auto* s = new State();
        Engine::ProcessState::Register("Vankit.Vibration", [s] { *s = State(); });
        return s;
    }();
    return *state;
}

void Fail(const std::exception& e) {
    Logger::VLogger::LogError(std::string("[Vankit] Vibration: ") + e.what(), "default");
}

// Runs a bridge step on a mobile platform, connected first.
template <class F>
void OnAndroid(F step) {
    // Tested before Init, so a step never runs and no Java handle is requested off Android.
    if (!Vibration::IsMobilePlatform()) return;
    Vibration::Init();
    try {
        step(S());
    } catch (const std::exception& e) {
        Fail(e);
    }
}
}  // namespace

bool Vibration::IsMobilePlatform() { return Engine::Device::Profile().IsAndroid(); }

bool Vibration::initialized() { return S().initialized; }

void Vibration::Init() {
    State& s = S();
    if (s.initialized) return;
    if (IsMobilePlatform()) {
        try {
            s.enginePlayer.emplace(kPlayerClass);
            // The order matters: the activity comes from the player class, and the service and
            // context come from the activity. A throw leaves the later handles at their empty
            // defaults.
            s.currentActivity = s.enginePlayer->GetStatic<Engine::JavaObject>("currentActivity");
            s.vibrator = s.currentActivity.Call<Engine::JavaObject>("getSystemService", std::string("vibrator"));
            s.context = s.currentActivity.Call<Engine::JavaObject>("getApplicationContext");
            if (AndroidVersion() >= kEffectApiLevel) s.vibrationEffect.emplace(kEffectClass);
        } catch (const std::exception& e) {
            Fail(e);
        }
    }
    // Set after a failed connection too, so the lookup is not repeated on every vibration.
    s.initialized = true;
}

// Reads at most two digits and stops at the first other character: "API-33 (x)" gives 3, then 3 *
// 10 + 3 = 33, while "API-9 x" gives 9.
int Vibration::ParseApiLevel(std::string_view os) {
    const auto at = os.find("API-");
    if (at == std::string_view::npos) return 0;
    int level = 0;
    int digits = 0;
    for (std::size_t i = at + 4; i < os.size() && digits < 2; ++i, ++digits) {
        // std::isdigit is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        const unsigned char c = static_cast<unsigned char>(os[i]);
        if (!std::isdigit(c)) break;
        level = level * 10 + (c - '0');
    }
    return digits == 0 ? 0 : level;
}

int Vibration::AndroidVersion() {
    const auto& p = Engine::Device::Profile();
    if (!p.IsAndroid()) return 0;
    return ParseApiLevel(p.operatingSystem);
}

void Vibration::VibrateAndroid(long long milliseconds) {
    OnAndroid([milliseconds](State& s) {
        if (AndroidVersion() >= kEffectApiLevel) {
            // Init may have failed before it reached the effect class, so it is created here on
            // demand.
            if (!s.vibrationEffect) s.vibrationEffect.emplace(kEffectClass);
            Engine::JavaObject effect =
                s.vibrationEffect->CallStatic<Engine::JavaObject>("createOneShot", milliseconds, kDefaultAmplitude);
            s.vibrator.Call("vibrate", effect);
        } else {
            s.vibrator.Call("vibrate", milliseconds);
        }
    });
}

void Vibration::VibrateAndroid(const std::vector<long long>& pattern, int repeat) {
    // Capturing the pattern by reference works because OnAndroid runs the step before it returns.
    OnAndroid([&pattern, repeat](State& s) {
        if (AndroidVersion() >= kEffectApiLevel) {
            if (!s.vibrationEffect) s.vibrationEffect.emplace(kEffectClass);
            Engine::JavaObject effect = s.vibrationEffect->CallStatic<Engine::JavaObject>("createWaveform", pattern, repeat);
            s.vibrator.Call("vibrate", effect);
        } else {
            s.vibrator.Call("vibrate", pattern, repeat);
        }
    });
}

void Vibration::Preset(HapticType type) {
    if (IsMobilePlatform()) VibrateAndroid(HapticMilliseconds(type));
}

void Vibration::VibrateVerySmall() { Preset(HapticType::VerySmall); }
void Vibration::VibrateTiny() { Preset(HapticType::Tiny); }
void Vibration::VibrateSmall() { Preset(HapticType::Small); }
void Vibration::VibrateMedium() { Preset(HapticType::Medium); }
void Vibration::VibrateLarge() { Preset(HapticType::Large); }
void Vibration::VibrateVeryLarge() { Preset(HapticType::VeryLarge); }
void Vibration::VibrateHuge() { Preset(HapticType::Huge); }
void Vibration::VibrateGigantic() { Preset(HapticType::Gigantic); }
void Vibration::VibrateEnormous() { Preset(HapticType::Enormous); }
void Vibration::VibrateImmense() { Preset(HapticType::Immense); }

void Vibration::VibrateNope() {
    // Wait 0, buzz 50, wait 50, buzz 50: two short pulses within 150 ms.
    if (IsMobilePlatform()) VibrateAndroid(std::vector<long long>{0, 50, 50, 50}, -1);
}

void Vibration::CancelAndroid() {
    OnAndroid([](State& s) { s.vibrator.Call("cancel"); });
}

// Asks the application context for the service afresh, under the name read from the Context class,
// instead of using the stored vibrator. The result stays false when the step is skipped or throws
// before its last line.
bool Vibration::HasVibrator() {
    bool has = false;
    OnAndroid([&has](State& s) {
        const auto service = Engine::JavaClass(kContextClass).GetStatic<std::string>("VIBRATOR_SERVICE");
        Engine::JavaObject vibrator = s.context.Call<Engine::JavaObject>("getSystemService", service);
        has = vibrator.Call<bool>("hasVibrator");
    });
    return has;
}

void Vibration::Vibrate() {
    if (IsMobilePlatform()) VibrateAndroid(kDefaultVibrationMilliseconds);
}

void Vibration::VibrateIOS(ImpactFeedbackStyle) {}
void Vibration::VibrateIOS(NotificationFeedbackStyle) {}
void Vibration::VibrateIOS_SelectionChanged() {}

}  // namespace Vankit::Vibration
