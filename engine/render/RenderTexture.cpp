/*
 * Implements a render target whose pixels live in ordinary memory, along with the copy from the
 * active target into a texture. Create checks the size and depth and allocates, Release frees, and
 * Fill creates on demand. SetActive picks the target that ReadPixels reads, which must have been
 * created by then. Pixel coordinates count y up from the bottom while the rows are stored top
 * first, so GetPixel and ReadPixels both convert through BottomUpOffset.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/serial/FieldTable.h"

namespace Engine {

namespace {
// One slot for the whole process, holding a plain pointer that does not own the target.
RenderTexture*& ActiveSlot() {
    static RenderTexture** slot = [] {
        auto* s = new RenderTexture*(nullptr);
        ProcessState::Register("Engine.RenderTexture.active", [s] { *s = nullptr; });
        return s;
    }();
    return *slot;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "(" + std::to_string(...) at -O3.
std::string Joined(std::initializer_list<int> values, const char* separator) {
    // Builds texts such as "(4 x 2)" or "(0, 0, 4, 2)" for the error messages.
    std::string out = "(";
    bool first = true;
    for (int v : values) {
        if (!first) out += separator;
        out += std::to_string(v);
        first = false;
    }
    out += ')';
    return out;
}

std::string RectText(const PixelRect& r) { return Joined({r.x, r.y, r.width, r.height}, ", "); }
std::string SizeText(int w, int h) { return Joined({w, h}, " x "); }

// Offset of pixel (x, y), y up from the bottom row, in a top-down store.
std::size_t BottomUpOffset(const Texture2D& t, int x, int y) { return t.Offset(x, t.height - 1 - y); }
}  // namespace

RenderTexture::RenderTexture(int w, int h, int d) : width(w), height(h), depth(d) {}

RenderTexture::~RenderTexture() {
    // Keeps the slot from pointing at a destroyed target.
    if (ActiveSlot() == this) ActiveSlot() = nullptr;
}

bool RenderTexture::Create() {
    // A created target keeps its pixels as they are; a changed width or height takes effect only
    // after Release and a new Create.
    if (created_) return true;
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        Log::Error("RenderTexture.Create failed: the size " + SizeText(width, height) + " is outside 1.." +
                   std::to_string(kMaxSize));
        return false;
    }
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32) {
        Log::Error("RenderTexture.Create failed: unsupported depth buffer of " + std::to_string(depth) + " bits");
        return false;
    }
    pixels_ = NewTexture(width, height);
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    // The target stays active if it was, which is why ReadPixels checks IsCreated as well as the
    // pointer.
    pixels_ = Texture2D{};
    created_ = false;
}

void RenderTexture::Fill(const Color& colour) {
    if (!Create()) return;
    const Color32 c(colour);
    const std::uint8_t px[4] = {c.r, c.g, c.b, c.a};
    for (std::size_t i = 0; i < pixels_.rgba.size(); i += 4) std::memcpy(&pixels_.rgba[i], px, 4);
}

Color32 RenderTexture::GetPixel(int x, int y) const {
    // The bounds come from `pixels_`, the size actually allocated, as `width` and `height` may
    // have changed since Create.
    if (!created_ || x < 0 || y < 0 || x >= pixels_.width || y >= pixels_.height) return {};
    const std::size_t o = BottomUpOffset(pixels_, x, y);
    return Color32(pixels_.rgba[o], pixels_.rgba[o + 1], pixels_.rgba[o + 2], pixels_.rgba[o + 3]);
}

RenderTexture* RenderTexture::active() { return ActiveSlot(); }
void RenderTexture::SetActive(RenderTexture* target) { ActiveSlot() = target; }

void RenderTexture::DeclareFields(Serial::TableBuilder<RenderTexture>& t) {
    t.Field("width", &RenderTexture::width).Field("height", &RenderTexture::height).Field("depth", &RenderTexture::depth);
}

Texture2D NewTexture(int width, int height) {
    Texture2D t;
    t.width = std::max(width, 0);
    t.height = std::max(height, 0);
    // The factors are widened before multiplying, since a product such as 50000 x 50000 would
    // overflow an int. All bytes start at 0, which is transparent black.
    t.rgba.assign(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4, 0);
    return t;
}

bool ReadPixels(Texture2D& into, const PixelRect& source, int destX, int destY) {
    const RenderTexture* rt = RenderTexture::active();
    if (!rt || !rt->IsCreated()) {
        Log::Error("ReadPixels: no render target is active");
        return false;
    }
    // Negative sizes are ruled out first, because the casts would turn them into huge values. The
    // match with `rgba` matters because the copy below computes its offsets from width and height
    // alone.
    if (into.width < 0 || into.height < 0 ||
        into.rgba.size() != static_cast<std::size_t>(into.width) * static_cast<std::size_t>(into.height) * 4) {
        Log::Error("ReadPixels: the texture's pixels do not match its size " + SizeText(into.width, into.height));
        return false;
    }
    const Texture2D& from = rt->pixels();
    bool complete = true;
    // A rectangle that sticks out is logged and makes the result false, but the part that overlaps
    // both images is still copied.
    if (source.x < 0 || source.y < 0 || source.width < 0 || source.height < 0 ||
        source.x + source.width > from.width || source.y + source.height > from.height) {
        Log::Error("ReadPixels: the rectangle " + RectText(source) + " is outside the render target " +
                   SizeText(from.width, from.height));
        complete = false;
    }
    if (destX < 0 || destY < 0 || destX + source.width > into.width || destY + source.height > into.height) {
        Log::Error("ReadPixels: the rectangle " + RectText({destX, destY, source.width, source.height}) +
                   " is outside the texture " + SizeText(into.width, into.height));
        complete = false;
    }
    for (int row = 0; row < source.height; ++row) {
        const int sy = source.y + row, dy = destY + row;
        if (sy < 0 || sy >= from.height || dy < 0 || dy >= into.height) continue;
        for (int col = 0; col < source.width; ++col) {
            const int sx = source.x + col, dx = destX + col;
            // Skipped columns keep their place. With source.x -2, width 4 and destX 0, columns 0
            // and 1 are skipped and source pixels 0 and 1 land at 2 and 3.
            if (sx < 0 || sx >= from.width || dx < 0 || dx >= into.width) continue;
            // Each side is flipped by its own height: y 0 is stored row 3 in a texture 4 high and
            // row 7 in one 8 high.
            std::memcpy(&into.rgba[BottomUpOffset(into, dx, dy)], &from.rgba[BottomUpOffset(from, sx, sy)], 4);
        }
    }
    return complete;
}

}  // namespace Engine
