#pragma once
// A render target: a size, a depth-buffer size and a pixel store. Nothing is drawn: a camera
// rendering into it fills every pixel with its background colour. `RenderTexture::active()` is
// the target that ReadPixels reads from. Main thread only.
//
//   auto rt = std::make_shared<RenderTexture>(256, 128, 32);
//   camera.SetTargetTexture(rt);
//   camera.Render();
//   RenderTexture::SetActive(rt.get());
//   Texture2D tex = NewTexture(256, 128);
//   ReadPixels(tex, {0, 0, 256, 128}, 0, 0);
#include <string>

#include "engine/math/Color.h"
#include "engine/serial/Fwd.h"
#include "engine/texture/Texture2D.h"

namespace Engine {

// A rectangle of pixels, x to the right and y up from the bottom-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class RenderTexture {
public:
    static constexpr const char* kTypeName = "RenderTexture";
    // The largest width or height a target accepts (as for decoded textures).
    static constexpr int kMaxSize = 16384;

    RenderTexture() = default;
    RenderTexture(int width, int height, int depth = 24);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width = 256;
    int height = 256;
    int depth = 24;  // bits of the depth buffer: 0, 16, 24 or 32

    // Allocates the pixel store (transparent black). False, with an error logged, for a size
    // outside 1..kMaxSize or an unsupported depth; true when already created.
    bool Create();
    bool IsCreated() const { return created_; }
    // Frees the pixel store; a later render creates it again.
    void Release();
    // Every pixel set to the colour (8 bits per channel); creates the store first when needed.
    void Fill(const Color& colour);
    // The pixel store, rows from the top down; empty until created.
    const Texture2D& pixels() const { return pixels_; }
    Color32 GetPixel(int x, int y) const;  // y up from the bottom row

    // The target ReadPixels reads; null for none. A target that is destroyed stops being active.
    static RenderTexture* active();
    static void SetActive(RenderTexture* target);

    static void DeclareFields(Serial::TableBuilder<RenderTexture>& t);

private:
    Texture2D pixels_;
    bool created_ = false;
};

// A texture of the size, RGBA8, transparent black, without mipmaps.
Texture2D NewTexture(int width, int height);

// Copies `source` of the active render target into `into` with its bottom-left pixel at
// (destX, destY) (y up from the bottom row). Pixels outside either texture are not copied and
// log the error "ReadPixels: the rectangle (x, y, w, h) is outside the render target (w x h)"
// (or "... outside the texture ..."); with no active target the error is
// "ReadPixels: no render target is active" and nothing is copied. True when all was copied.
bool ReadPixels(Texture2D& into, const PixelRect& source, int destX, int destY);

}  // namespace Engine
