/*
 * Shrinks an RGBA8 image to its next mip level with a box filter, averaging each channel on its
 * own.
 */
#include "engine/render/mip_chain.h"

#include <algorithm>

namespace eng {

MipLevel halveRgba(const uint8_t* src, int w, int h) {
    MipLevel out;
    out.width = std::max(1, w / 2);
    out.height = std::max(1, h / 2);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        // Source rows and columns of this texel: a pair, or three at an odd edge.
        int y0 = y * 2, y1 = std::min(h - 1, y0 + 1), y2 = (y == out.height - 1) ? h - 1 : y1;
        for (int x = 0; x < out.width; ++x) {
            // With w = 5 the output is 2 wide: x = 0 reads columns 0 and 1, x = 1 reads 2 to 4.
            // With w = 1, x1 clamps to 0.
            int x0 = x * 2, x1 = std::min(w - 1, x0 + 1), x2 = (x == out.width - 1) ? w - 1 : x1;
            uint8_t* d = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            for (int c = 0; c < 4; ++c) {
                unsigned sum = 0, n = 0;
                for (int sy = y0; sy <= y2; ++sy)
                    for (int sx = x0; sx <= x2; ++sx) {
                        sum += src[(static_cast<size_t>(sy) * w + sx) * 4 + c];
                        ++n;
                    }
                // Adding n / 2 rounds to nearest: four samples summing to 7 give (7 + 2) / 4 = 2.
                d[c] = static_cast<uint8_t>((sum + n / 2) / n);
            }
        }
    }
    return out;
}

} // namespace eng
