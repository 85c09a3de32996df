/*
 * Checks the PNG codec in both directions. Textures go through EncodePng and back through
 * DecodePng, and files that libpng writes in other pixel layouts have to decode to the same RGBA
 * bytes, four per pixel. Broken input is expected to give an empty result: no texture from the
 * decoder, no bytes from the encoder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <cstddef>
#include <vector>

#include <png.h>

#include "engine/texture/Png.h"

using Engine::DecodePng;
using Engine::EncodePng;
using Engine::Texture2D;

namespace {

// A PNG file in another layout, written by libpng from `pixels` in `format`.
std::vector<std::uint8_t> WritePng(int width, int height, png_uint_32 format, const void* pixels,
                                   const void* colormap = nullptr, int colormapEntries = 0) {
    // libpng's simplified API expects a zeroed struct with the version set before the other fields
    // are used.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colormapEntries);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed, and the second call writes the file.
    // A row stride of 0 means tightly packed rows, and the 0 before the pixels keeps linear input
    // at 16 bits instead of converting it to 8.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap));
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap));
    // The second call stores the number of bytes really written in size, so the buffer is cut to
    // that.
    out.resize(size);
    return out;
}

TEST(TextureTest, EncodedTexturesDecodeToTheSamePixels) {
    Texture2D t{3, 2, {}};
    // The largest value is 23 * 11 = 253, so the 24 bytes stay distinct and a swapped channel,
    // pixel or row would show.
    for (int i = 0; i < 3 * 2 * 4; ++i) t.rgba.push_back(static_cast<std::uint8_t>(i * 11));
    const auto png = EncodePng(t);
    ASSERT_FALSE(png.empty());
    auto back = DecodePng(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, t);
    // Rows run from the top: pixel (0, 1) is the first pixel of the second row.
    EXPECT_EQ(back->rgba[back->Offset(0, 1)], 12 * 11);
}

TEST(TextureTest, OtherColourTypesAndDepthsBecomeRgba8) {
    {
        SCOPED_TRACE("grey 8-bit");
        const std::uint8_t grey[] = {0, 128, 255};
        auto t = DecodePng(WritePng(3, 1, PNG_FORMAT_GRAY, grey));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}));
    }
    {
        SCOPED_TRACE("grey and alpha");
        // The first pixel is fully transparent but must keep its grey of 200: alpha is carried
        // beside the colour, not multiplied into it.
        const std::uint8_t ga[] = {200, 0, 10, 77};
        auto t = DecodePng(WritePng(2, 1, PNG_FORMAT_GA, ga));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rgba, (std::vector<std::uint8_t>{200, 200, 200, 0, 10, 10, 10, 77}));
    }
    {
        SCOPED_TRACE("palette");
        const std::uint8_t palette[] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
        // Indices 2, 0 / 1, 2 select blue, red / green, blue, and the missing alpha becomes 255.
        const std::uint8_t indices[] = {2, 0, 1, 2};
        auto t = DecodePng(WritePng(2, 2, PNG_FORMAT_RGB_COLORMAP, indices, palette, 3));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width, 2);
        EXPECT_EQ(t->height, 2);
        EXPECT_EQ(t->rgba, (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}));
    }
    {
        SCOPED_TRACE("16-bit");
        // Black and full white stay at 0 and 255 whatever curve turns linear samples into 8-bit
        // ones.
        const std::uint16_t linear[] = {0, 65535};
        auto t = DecodePng(WritePng(2, 1, PNG_FORMAT_LINEAR_Y, linear));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));
    }
}

TEST(TextureTest, DataThatIsNotAWholePngDecodesToNothing) {
    // 4 * 4 pixels of four bytes make the 64 bytes a consistent texture needs.
    const auto png = EncodePng(Texture2D{4, 4, std::vector<std::uint8_t>(64, 90)});
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    std::vector<std::uint8_t> damaged = png;
    const std::string text(png.begin(), png.end());
    const auto idat = text.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    damaged[idat + 8] ^= 0xff;  // inside the image data: its checksums fail
    const std::string gif = "GIF89a\x01\x00\x01\x00";
    const std::string html = "<html>not an image</html>";
    EXPECT_FALSE(DecodePng(std::vector<std::uint8_t>{}));
    EXPECT_FALSE(DecodePng(std::vector<std::uint8_t>(png.begin(), png.begin() + 8)));  // signature only
    EXPECT_FALSE(DecodePng(truncated));
    EXPECT_FALSE(DecodePng(damaged));
    EXPECT_FALSE(DecodePng(gif));
    EXPECT_FALSE(DecodePng(html));
}

TEST(TextureTest, EncodingRefusesInconsistentTextures) {
    EXPECT_TRUE(EncodePng(Texture2D{}).empty());
    // A 2 x 2 texture needs 16 bytes, so 15 is one short.
    EXPECT_TRUE(EncodePng(Texture2D{2, 2, std::vector<std::uint8_t>(15)}).empty());
    EXPECT_TRUE(EncodePng(Texture2D{-1, 2, {}}).empty());
}

}  // namespace
