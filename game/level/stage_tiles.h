// StageTiles: a row of the fifteen levels on the stage page, each with the best stars earned
// on it, a lock on the levels above the highest unlocked one, and the level being chosen
// lifted. It only shows; the page's arrows still choose the level.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace eng {
class PreferenceStore;
}

namespace curbside {

class StageTiles : public eng::Component {
  public:
    static constexpr int kLevels = 15;

    void update() override;

  private:
    /// What the tiles were last drawn from: the saved game's values and the chosen level. The
    /// tiles are this component's alone, so while these stand still they are as drawn.
    struct Shown {
        const eng::PreferenceStore* store = nullptr;
        std::uint64_t revision = 0;
        const void* menu = nullptr;
        int chosen = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown m_shown;
    std::array<std::string, kLevels + 1> m_keys; ///< the saved game's keys the tiles show
};

} // namespace curbside
