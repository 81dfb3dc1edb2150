// Pixel runs: RGBA8 images packed as runs of one repeated texel and stretches of differing
// ones. The game's interface pictures (panels, cards, buttons) are mostly flat colour and
// shrink to a tenth or less; photographic or noisy textures do not shrink and are best kept
// as they are (see worthPacking). Unpacking is a few fills and copies, far cheaper than
// painting the picture again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

/// TEXELS RGBA8 texels (4 bytes each) at RGBA, packed.
std::vector<std::uint8_t> packPixelRuns(const std::uint8_t* rgba, std::size_t texels);
/// The TEXELS texels PACKED holds, into OUT (resized to 4 * TEXELS bytes); false, with OUT
/// cleared, when PACKED is cut short, too long or does not hold exactly that many.
bool unpackPixelRuns(const std::vector<std::uint8_t>& packed, std::size_t texels,
                     std::vector<std::uint8_t>& out);
/// Whether keeping PACKEDBYTES instead of RAWBYTES saves enough to pay for the unpacking.
inline bool worthPacking(std::size_t packedBytes, std::size_t rawBytes) {
    return packedBytes * 2 <= rawBytes;
}

} // namespace eng
