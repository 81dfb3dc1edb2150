// DailyBonus: the day check of the menu scene. When the scene starts it compares the game's
// clock with the stored "PlayDate" and says on the console when a whole day (24 hours from
// that date) has passed, moving the date on.
#pragma once

#include "engine/core/component.h"

namespace curbside {

class DailyBonus : public eng::Component {
  public:
    void start() override { dayCheck(); }
    void dayCheck();
};

} // namespace curbside
