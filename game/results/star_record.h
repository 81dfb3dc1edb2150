// StarRecord: keeps the best stars earned on each level in the saved game, written at once
// when the result screen of a won level comes up (never lowered).
#pragma once

#include "engine/core/component.h"

namespace curbside {

class StarRecord : public eng::Component {
  public:
    eng::SceneObject* Result = nullptr; ///< the result screen's root

    /// The best stars saved for LEVEL (0 when none).
    static int best(int level);

    void bindFields(eng::FieldBinder& b) override;
    void awake() override;
    void update() override;

  private:
    int m_levelPlayed = 1;
    bool m_done = false;
};

} // namespace curbside
