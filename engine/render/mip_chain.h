// Mipmap levels made on the CPU: each level halves the one before (at least one texel a
// side) by averaging 2 x 2 blocks of RGBA8 texels. A software rasterizer would otherwise
// compile and run a blit program of its own for every texture uploaded.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

/// The level below W x H texels of RGBA8 at SRC (top row first). An odd last row or column
/// is averaged with its neighbour, so every texel of the source counts.
MipLevel halveRgba(const uint8_t* src, int w, int h);

} // namespace eng
