#pragma once
// Keyboard keys, named as scripts and scene data write them ("W", "Space", "LeftArrow").
#include <optional>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace Engine {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// The key's name; exact names only when reading ("None" and "Count" name no key).
std::string_view KeyCodeName(KeyCode key);
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace Engine
