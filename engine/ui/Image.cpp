/*
 * Keeps sprite sizes in a process-wide map and lets an image take its size from there. A sprite's
 * size has to be Set before SetNativeSize is called, as a missing entry is not loaded on demand.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/ProcessState.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
std::map<std::string, Vector2>& Sizes() {
    // Allocated on first use and not deleted, so the pointer captured by the registered reset
    // stays valid; the reset empties the map in place.
    static auto* sizes = [] {
        auto* m = new std::map<std::string, Vector2>();
        ProcessState::Register("Engine.Ui.SpriteSizes", [m] { m->clear(); });
        return m;
    }();
    return *sizes;
}
}  // namespace

void SpriteSizes::Set(const std::string& sprite, const Vector2& size) { Sizes()[sprite] = size; }
std::optional<Vector2> SpriteSizes::Get(const std::string& sprite) {
    auto it = Sizes().find(sprite);
    if (it == Sizes().end()) return std::nullopt;
    return it->second;
}
void SpriteSizes::Clear() { Sizes().clear(); }

// std::clamp would return NaN unchanged, so NaN becomes 0 first; 1.7 becomes 1.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

bool Image::SetNativeSize() {
    if (sprite.empty()) return false;
    const auto size = SpriteSizes::Get(sprite);
    RectTransform* r = rectTransform();
    if (!size || !r) return false;
    // Anchors collapse to their minimum so the rect is exactly the sprite's size.
    r->SetAnchorMax(r->anchorMin());
    // Were the anchors still 0 and 1 in a parent 200 wide, a sprite 64 wide would give a rect of
    // 264.
    r->SetSizeDelta(*size);
    return true;
}

// Reading stores fillAmount_ directly; AfterRead then passes it through the setter to restore the
// 0 to 1 range.
void Image::DeclareFields(Serial::TableBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .AfterRead([](Image& i) { i.SetFillAmount(i.fillAmount_); });
}

}  // namespace Engine
