#pragma once
// PNG codec over libpng's simplified API. Decoding converts any colour type and bit depth
// (grey, palette, 16-bit, with or without alpha) to RGBA8, non-premultiplied, sRGB-encoded.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/texture/Texture2D.h"

namespace Engine {

// The largest width or height a decoded texture may have.
inline constexpr int kMaxTextureSize = 16384;

// Nothing when the bytes are not a PNG image, are damaged, or exceed kMaxTextureSize.
std::optional<Texture2D> DecodePng(std::span<const std::uint8_t> bytes);
std::optional<Texture2D> DecodePng(std::string_view bytes);

// An 8-bit RGBA PNG file; empty when the texture is empty or its pixel buffer has the wrong size.
std::vector<std::uint8_t> EncodePng(const Texture2D& texture);

}  // namespace Engine
