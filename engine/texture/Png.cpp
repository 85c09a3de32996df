/*
 * Converts between PNG bytes and RGBA8 textures in memory through libpng's png_image, which each
 * call sets up for itself. Decoding checks the signature and the header's size before it allocates
 * pixels; encoding checks the texture and then runs the writer twice. A failure that libpng
 * reports comes back as an empty result.
 */
#include "engine/texture/Png.h"

#include <cstring>

#include <png.h>

namespace Engine {

namespace {
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
}

std::optional<Texture2D> DecodePng(std::span<const std::uint8_t> bytes) {
    // The size test comes first, so memcmp does not read past the end of a short input.
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Only the header has been read at this point, so an oversized image is refused before its
    // pixels are allocated. At the limit, 16384 x 16384 x 4 bytes is already 1 GiB.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxTextureSize) ||
        image.height > static_cast<png_uint_32>(kMaxTextureSize)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Set after the header read, which stores the file's own format here; PNG_IMAGE_SIZE and the
    // final read both depend on it.
    image.format = PNG_FORMAT_RGBA;
    Texture2D texture;
    texture.width = static_cast<int>(image.width);
    texture.height = static_cast<int>(image.height);
    texture.rgba.resize(PNG_IMAGE_SIZE(image));
    // Finishing frees the image's internal state, on success and on failure.
    if (!png_image_finish_read(&image, nullptr, texture.rgba.data(), 0, nullptr)) return std::nullopt;
    return texture;
}

std::optional<Texture2D> DecodePng(std::string_view bytes) {
    return DecodePng(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<std::uint8_t> EncodePng(const Texture2D& texture) {
    // A 2 x 3 texture must hold exactly 24 bytes. The casts widen the factors first, so the
    // product is not computed in int.
    if (texture.width <= 0 || texture.height <= 0 || texture.width > kMaxTextureSize ||
        texture.height > kMaxTextureSize ||
        texture.rgba.size() != static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4)
        return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(texture.width);
    image.height = static_cast<png_uint_32>(texture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // First pass measures, second pass writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, texture.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, texture.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    // The second pass stores the number of bytes it wrote in size, so the vector ends where the
    // file ends.
    out.resize(size);
    return out;
}

}  // namespace Engine
