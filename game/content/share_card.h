// The share card: the picture of the result screen, large, with the level played, "parked!"
// after a win, the stars and the coins of the level, as an image to save and show around.
#pragma once

#include <string>

#include "engine/render/texture_library.h"

namespace curbside::content {

struct ShareCardInfo {
    std::string picture = "yourpic1"; ///< the result screen's share picture
    std::string caption;              ///< "Level 3 – parked!"
    int stars = 0;                    ///< 0 to 3
    int coins = 0;                    ///< coins of the level
};

/// Paints the card (640 x 440 px, opaque).
eng::TextureImage paintShareCard(const ShareCardInfo& info);

} // namespace curbside::content
