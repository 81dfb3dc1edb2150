// StageTiles: a row of the fifteen levels on the stage page, each with the best stars earned
// on it, a lock on the levels above the highest unlocked one, and the level being chosen
// lifted. It only shows; the page's arrows still choose the level.
#pragma once

#include "engine/core/component.h"

namespace curbside {

class StageTiles : public eng::Component {
  public:
    static constexpr int kLevels = 15;

    void update() override;
};

} // namespace curbside
