#pragma once
// A UI image: a sprite named by id, a colour, and the fill settings of filled images.
// Sprite sizes come from a process-wide table (SpriteSizes) that SetNativeSize reads.
#include <optional>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace Engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
public:
    static constexpr const char* kTypeName = "Image";

    std::string sprite;  // sprite id; empty for none
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    // Sets the rect's size to the sprite's size from SpriteSizes; false (nothing changes) when
    // there is no sprite or the table does not know it.
    bool SetNativeSize();

    static void DeclareFields(Serial::TableBuilder<Image>& t);

private:
    float fillAmount_ = 1.0f;
};

// Sprite sizes in pixels, by sprite id (process-wide; emptied by the process reset).
class SpriteSizes {
public:
    static void Set(const std::string& sprite, const Vector2& size);
    static std::optional<Vector2> Get(const std::string& sprite);
    static void Clear();
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::ImageType, "ImageType", {Engine::ImageType::Simple, "Simple"}, {Engine::ImageType::Sliced, "Sliced"},
                  {Engine::ImageType::Tiled, "Tiled"}, {Engine::ImageType::Filled, "Filled"})
ENGINE_ENUM_NAMES(Engine::FillMethod, "FillMethod", {Engine::FillMethod::Horizontal, "Horizontal"},
                  {Engine::FillMethod::Vertical, "Vertical"}, {Engine::FillMethod::Radial90, "Radial90"},
                  {Engine::FillMethod::Radial180, "Radial180"}, {Engine::FillMethod::Radial360, "Radial360"})
