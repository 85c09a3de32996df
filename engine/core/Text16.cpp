/*
 * Measures and cuts UTF-8 text by its UTF-16 length without converting it. Both public functions
 * advance by the byte count Decode returns, which is at least 1, so their loops also end on
 * malformed input.
 */
#include "engine/core/Text16.h"

#include <cstdint>

namespace Engine {

namespace {
// Length in bytes of the code point at text[i] (1 for an invalid byte) and its UTF-16 units.
struct Step {
    std::size_t bytes;
    std::size_t units;
};

Step Decode(std::string_view text, std::size_t i) {
    const auto b0 = static_cast<std::uint8_t>(text[i]);
    if (b0 < 0x80) return {1, 1};
    std::size_t need;
    std::uint32_t cp;
    std::uint32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        need = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return {1, 1};
    }
    // The last continuation byte sits at i + need: a three-byte lead at index 0 of a two-byte text
    // gives 2 >= 2 and counts as one invalid byte.
    if (i + need >= text.size()) return {1, 1};
    for (std::size_t k = 1; k <= need; ++k) {
        const auto b = static_cast<std::uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80) return {1, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    // min catches overlong forms: C0 80 decodes to 0, below 0x80, so each byte counts alone.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {1, 1};
    return {need + 1, cp > 0xFFFF ? 2u : 1u};
}
}  // namespace

std::size_t TextLength16(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Step s = Decode(text, i);
        units += s.units;
        i += s.bytes;
    }
    return units;
}

std::string Truncate16(std::string_view text, std::size_t max16) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const Step s = Decode(text, i);
        // With max16 = 1 and a first code point of two units, 0 + 2 > 1 stops at an empty prefix.
        if (units + s.units > max16) break;
        units += s.units;
        i += s.bytes;
    }
    return std::string(text.substr(0, i));
}

}  // namespace Engine
