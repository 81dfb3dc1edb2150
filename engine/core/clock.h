// Local date-time for the game: a clock that runs from the machine's local time, or from a
// time set by a script or test and then advanced with game frames. Text uses the pattern
// "MM/dd/yyyy HH:mm:ss".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// A span of time in whole seconds; the component accessors truncate toward zero.
struct TimeSpan {
    /// The longest span parse() accepts: 10,000 years, beyond every date the clock can show.
    static constexpr int64_t kMaxSpanSeconds = 10000LL * 366 * 86400;
    int64_t totalSeconds = 0;
    int64_t days() const { return totalSeconds / 86400; }
    int64_t hours() const { return (totalSeconds / 3600) % 24; }
    int64_t minutes() const { return (totalSeconds / 60) % 60; }
    int64_t seconds() const { return totalSeconds % 60; }
    double totalHours() const { return static_cast<double>(totalSeconds) / 3600.0; }
    /// Parses "2h30m", "1d", "45s", "1d2h3m4s" (a leading '-' negates); nullopt when malformed
    /// or longer than kMaxSpanSeconds.
    static std::optional<TimeSpan> parse(std::string_view text);
};

/// A local date-time, to the second, with no time zone.
struct DateTime {
    int64_t secondsSinceEpoch = 0; ///< seconds since 01/01/1970 00:00:00 of the same local zone

    static DateTime fromFields(int year, int month, int day, int hour, int minute, int second);
    /// Parses "MM/dd/yyyy HH:mm:ss"; nullopt when the text does not parse or names no real date.
    static std::optional<DateTime> parse(std::string_view text);
    /// "MM/dd/yyyy HH:mm:ss".
    std::string text() const;
    int year() const;
    int month() const;
    int day() const;

    DateTime operator+(TimeSpan s) const { return {secondsSinceEpoch + s.totalSeconds}; }
    TimeSpan operator-(DateTime o) const { return {secondsSinceEpoch - o.secondsSinceEpoch}; }
    auto operator<=>(const DateTime&) const = default;
};

class Clock {
  public:
    /// The current local date-time.
    DateTime now() const;
    /// The current local time in seconds since the epoch, with the fraction of the second
    /// (countdowns that must not wait for the next whole second).
    double nowSeconds() const;
    /// Fixes the clock at T; from then on it moves only with advance() and game frames.
    void set(DateTime t);
    /// Moves a set clock forward (or back) by SPAN; a running machine clock is first fixed.
    void advance(TimeSpan span);
    /// Called by the frame loop with the frame's real seconds while the clock is set.
    void tick(double seconds);
    bool isSet() const { return m_set; }

  private:
    bool m_set = false;
    double m_seconds = 0; ///< seconds since the epoch while set
};

} // namespace eng
