/*
 * Estimates a label's size from character and line counts alone, so no font is consulted.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/scene/SceneCodecs.h"

namespace Engine {

int CountCodePoints(std::string_view text) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so a two-byte character counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

float Text::preferredWidth() const {
    int widest = 0;
    std::string_view rest = text;
    while (true) {
        const auto nl = rest.find('\n');
        // The last line has no newline and is measured before the break. "ab\ncde" at size 14
        // gives 0.5 * 14 * 3 = 21.
        widest = std::max(widest, CountCodePoints(rest.substr(0, nl)));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return kCharWidth * static_cast<float>(fontSize) * static_cast<float>(widest);
}

float Text::preferredHeight() const {
    // Without this, empty text would count as one line; a trailing newline does add one.
    if (text.empty()) return 0.0f;
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    return kLineHeight * static_cast<float>(fontSize) * static_cast<float>(lines);
}

void Text::DeclareFields(Serial::TableBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
}

}  // namespace Engine
