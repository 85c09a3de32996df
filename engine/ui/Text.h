#pragma once
// A UI text label. Its preferred size is computed, not measured from a font:
//   preferredWidth  = 0.5 * fontSize * (UTF-8 code points of the longest line)
//   preferredHeight = 1.2 * fontSize * (number of lines)
// Lines break only at '\n' (no wrapping); an empty text has no line (0 x 0).
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    static constexpr const char* kTypeName = "Text";
    static constexpr float kCharWidth = 0.5f;   // times fontSize, per code point
    static constexpr float kLineHeight = 1.2f;  // times fontSize, per line

    std::string text;
    std::string font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    float preferredWidth() const;
    float preferredHeight() const;

    static void DeclareFields(Serial::TableBuilder<Text>& t);
};

// Code points in UTF-8 text (bytes that do not continue a sequence).
int CountCodePoints(std::string_view text);

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::TextAnchor, "TextAnchor", {Engine::TextAnchor::UpperLeft, "UpperLeft"},
                  {Engine::TextAnchor::UpperCenter, "UpperCenter"}, {Engine::TextAnchor::UpperRight, "UpperRight"},
                  {Engine::TextAnchor::MiddleLeft, "MiddleLeft"}, {Engine::TextAnchor::MiddleCenter, "MiddleCenter"},
                  {Engine::TextAnchor::MiddleRight, "MiddleRight"}, {Engine::TextAnchor::LowerLeft, "LowerLeft"},
                  {Engine::TextAnchor::LowerCenter, "LowerCenter"}, {Engine::TextAnchor::LowerRight, "LowerRight"})
