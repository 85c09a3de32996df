/*
 * Defines the vibration strengths as integer-backed enums, the compile-time mapping from a
 * strength to its length, and the name tables that pair each enumerator with its text.
 * Vibration::Preset feeds a HapticType through HapticMilliseconds to get the length it plays.
 * VibrationManager::CheckVibrate switches over the same enumerators, so a new strength needs a
 * value, a length, a name and a case there.
 */
#pragma once
// Named haptic strengths and the iPhone feedback styles.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Vankit::Vibration {

// Each type vibrates a preset length: VerySmall 20 ms, Tiny 25, Small 30, Medium 35, Large 45,
// VeryLarge 55, Huge 65, Gigantic 75, Enormous 85, Immense 135; None and other values nothing.
enum class HapticType : std::int32_t {
    // Explicit numbers on a fixed 32-bit base keep each strength's integer independent of its
    // place in the list; renumbering would change what an integer cast to this type means.
    None = 0,
    VerySmall = 1,
    Tiny = 2,
    Small = 3,
    Medium = 4,
    Large = 5,
    VeryLarge = 6,
    Huge = 7,
    Gigantic = 8,
    Enormous = 9,
    Immense = 10,
};

// The preset length of a type in milliseconds; 0 for None and unknown values.
constexpr long long HapticMilliseconds(HapticType type) {
    switch (type) {
        case HapticType::VerySmall: return 20;
        case HapticType::Tiny: return 25;
        case HapticType::Small: return 30;
        case HapticType::Medium: return 35;
        case HapticType::Large: return 45;
        case HapticType::VeryLarge: return 55;
        case HapticType::Huge: return 65;
        case HapticType::Gigantic: return 75;
        case HapticType::Enormous: return 85;
        case HapticType::Immense: return 135;
        // Also catches integers cast to the enum from outside the list:
        // static_cast<HapticType>(11) gives 0.
        default: return 0;
    }
}

// There is no None here, and the numbers do not rise with strength: a value-initialised style is
// Heavy.
enum class ImpactFeedbackStyle : std::int32_t { Heavy = 0, Medium = 1, Light = 2, Rigid = 3, Soft = 4 };
enum class NotificationFeedbackStyle : std::int32_t { Error = 0, Success = 1, Warning = 2 };

}  // namespace Vankit::Vibration

// Listed by hand, so an enumerator added above gets no entry until one is written here. The names
// are fully qualified because these lines stand outside the namespace.
ENGINE_ENUM_NAMES(Vankit::Vibration::HapticType, "HapticType", {Vankit::Vibration::HapticType::None, "None"},
                  {Vankit::Vibration::HapticType::VerySmall, "VerySmall"},
                  {Vankit::Vibration::HapticType::Tiny, "Tiny"}, {Vankit::Vibration::HapticType::Small, "Small"},
                  {Vankit::Vibration::HapticType::Medium, "Medium"}, {Vankit::Vibration::HapticType::Large, "Large"},
                  {Vankit::Vibration::HapticType::VeryLarge, "VeryLarge"},
                  {Vankit::Vibration::HapticType::Huge, "Huge"},
                  {Vankit::Vibration::HapticType::Gigantic, "Gigantic"},
                  {Vankit::Vibration::HapticType::Enormous, "Enormous"},
                  {Vankit::Vibration::HapticType::Immense, "Immense"})
ENGINE_ENUM_NAMES(Vankit::Vibration::ImpactFeedbackStyle, "ImpactFeedbackStyle",
                  {Vankit::Vibration::ImpactFeedbackStyle::Heavy, "Heavy"},
                  {Vankit::Vibration::ImpactFeedbackStyle::Medium, "Medium"},
                  {Vankit::Vibration::ImpactFeedbackStyle::Light, "Light"},
                  {Vankit::Vibration::ImpactFeedbackStyle::Rigid, "Rigid"},
                  {Vankit::Vibration::ImpactFeedbackStyle::Soft, "Soft"})
ENGINE_ENUM_NAMES(Vankit::Vibration::NotificationFeedbackStyle, "NotificationFeedbackStyle",
                  {Vankit::Vibration::NotificationFeedbackStyle::Error, "Error"},
                  {Vankit::Vibration::NotificationFeedbackStyle::Success, "Success"},
                  {Vankit::Vibration::NotificationFeedbackStyle::Warning, "Warning"})
