// TimmerHandler: the daily bonus's 24-hour countdown. It survives restarts (its start time and
// state are saved), shows the time left on its label every frame, and when the 24 hours are
// over makes the bonus available again and refreshes the garage widget's tiles. It runs on the
// game's clock, so "--clock", "clock set" and "clock advance" drive it.
#pragma once

#include "engine/core/clock.h"
#include "engine/core/component.h"

namespace eng {
class Label;
}

namespace curbside {

class TimmerHandler : public eng::Component {
  public:
    /// 1 while a countdown may be shown; 0 at process start and once the countdown expired.
    static inline int startTimmer = 0;
    /// The clock of the loaded scenes (the first active one, cached); null when there is none.
    static TimmerHandler* Instance();

    eng::Label* textMesh = nullptr; ///< the countdown label

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// Starts a new 24-hour countdown from now.
    void SetToTimeCounter();

  private:
    void computeTimeLeft();

    int Hour = 0, Minute = 0, Seconds = 0;
    int hourFirst = 0, hourSecondDigit = 0, minuteFirst = 0, minuteSecondDigit = 0;
    int secondFirstDigit = 0, secondSecondDigit = 0;
    double MAX_DUR = 24 * 3600.0; ///< seconds
    double m_start = 0;           ///< start of the countdown, local seconds since the epoch
    eng::TimeSpan timeDifferance;
    int timmerStartIndex = 0;
    int eventIndex = 0;
};

} // namespace curbside
