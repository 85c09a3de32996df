#pragma once
// A 2D texture record: size and RGBA8 pixels, 4 bytes per pixel, rows from the top row down
// (the order of PNG files). No GPU side: nothing is rendered.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    // Offset of pixel (x, y) in `rgba`; y = 0 is the top row.
    std::size_t Offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
    bool operator==(const Texture2D&) const = default;
};

}  // namespace Engine
