/*
 * Converts between key codes and their names through one table, built on first use and indexed by
 * the enum's value. The reverse lookup scans the same table, so both directions agree.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace Engine {

namespace {
const std::array<std::string, kKeyCodeCount>& Names() {
    static const std::array<std::string, kKeyCodeCount> names = [] {
        std::array<std::string, kKeyCodeCount> n;
        n[0] = "None";
        // Relies on the letters being contiguous in the enum: i = 22 fills the slot of KeyCode::W
        // with "W".
        for (int i = 0; i < 26; ++i) n[static_cast<int>(KeyCode::A) + i] = std::string(1, static_cast<char>('A' + i));
        for (int i = 0; i < 10; ++i) n[static_cast<int>(KeyCode::Alpha0) + i] = "Alpha" + std::to_string(i);
        // A key added to the enum outside the letter and digit runs needs a row here, or its name
        // stays empty.
        const std::pair<KeyCode, const char*> rest[] = {
            {KeyCode::Space, "Space"},           {KeyCode::Return, "Return"},
            {KeyCode::Escape, "Escape"},         {KeyCode::Tab, "Tab"},
            {KeyCode::Backspace, "Backspace"},   {KeyCode::LeftShift, "LeftShift"},
            {KeyCode::RightShift, "RightShift"}, {KeyCode::LeftControl, "LeftControl"},
            {KeyCode::RightControl, "RightControl"}, {KeyCode::LeftAlt, "LeftAlt"},
            {KeyCode::RightAlt, "RightAlt"},     {KeyCode::UpArrow, "UpArrow"},
            {KeyCode::DownArrow, "DownArrow"},   {KeyCode::LeftArrow, "LeftArrow"},
            {KeyCode::RightArrow, "RightArrow"},
        };
        for (const auto& [k, name] : rest) n[static_cast<int>(k)] = name;
        return n;
    }();
    return names;
}
}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCodeCount ? std::string_view(Names()[i]) : std::string_view("None");
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    const auto& names = Names();
    // Starts at 1 so that "None" gives nullopt.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (names[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace Engine
