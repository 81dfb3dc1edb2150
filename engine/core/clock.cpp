/*
 * Converts between calendar fields, text and a count of seconds, and keeps a clock on top of that
 * count. DateTime goes through day numbers in both directions: daysFromCivil() builds them, and
 * civilFromDays() takes them apart for text() and the accessors. Clock reads the machine's local
 * time until set() or advance() fixes it; from then on m_seconds holds the time, and nothing here
 * returns it to machine time.
 */
#include "engine/core/clock.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace eng {

namespace {
// Days from civil date (proleptic Gregorian), after Howard Hinnant's algorithm.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years, which keeps yoe
    // within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Shifts day 0 to 01/01/1970: that date gives era 4 and doe 135080, and 4 * 146097 + 135080 -
    // 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil(): it splits the day number into 400-year eras of 146097 days, then
// year, day of year and month, again counted from March.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

int64_t floorDiv(int64_t a, int64_t b) {
    // Plain division truncates toward zero, so second -1 would land on day 0; rounding down gives
    // day -1 and leaves 86399 seconds, 23:59:59.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool readNumber(std::string_view s, size_t& i, size_t digits, int& out) {
    out = 0;
    for (size_t k = 0; k < digits; ++k, ++i) {
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}
} // namespace

std::optional<TimeSpan> TimeSpan::parse(std::string_view t) {
    if (t.empty()) return std::nullopt;
    bool neg = false;
    size_t i = 0;
    if (t[0] == '-') {
        neg = true;
        ++i;
    }
    int64_t total = 0;
    bool any = false;
    while (i < t.size()) {
        int64_t n = 0;
        size_t start = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
            n = n * 10 + (t[i++] - '0');
            // Checked after every digit, so n is still small enough for the next multiplication by
            // 10 to fit.
            if (n > kMaxSpanSeconds) return std::nullopt; // past any calendar: refuse, never wrap
        }
        // Refuses a unit without digits ("h") and digits without a unit ("45").
        if (i == start || i >= t.size()) return std::nullopt;
        int64_t unit = 0;
        switch (t[i++]) {
        case 'd': unit = 86400; break;
        case 'h': unit = 3600; break;
        case 'm': unit = 60; break;
        case 's': unit = 1; break;
        default: return std::nullopt;
        }
        // Dividing the remaining room by the unit tests the limit without computing a product that
        // could overflow. Units may repeat or come in any order; "1d2h" adds 86400 and 7200 to
        // give 93600.
        if (n > (kMaxSpanSeconds - total) / unit) return std::nullopt;
        total += n * unit;
        any = true;
    }
    // Reached with nothing read only when the text is a lone "-".
    if (!any) return std::nullopt;
    return TimeSpan{neg ? -total : total};
}

DateTime DateTime::fromFields(int year, int month, int day, int hour, int minute, int second) {
    return {daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
            hour * 3600 + minute * 60 + second};
}

std::optional<DateTime> DateTime::parse(std::string_view s) {
    size_t i = 0;
    int mo, d, y, h, mi, se;
    auto expect = [&](char c) { return i < s.size() && s[i++] == c; };
    // The order of the tests is the pattern itself, since each one moves i past what it read; the
    // last refuses trailing text.
    if (!readNumber(s, i, 2, mo) || !expect('/') || !readNumber(s, i, 2, d) || !expect('/') ||
        !readNumber(s, i, 4, y) || !expect(' ') || !readNumber(s, i, 2, h) || !expect(':') ||
        !readNumber(s, i, 2, mi) || !expect(':') || !readNumber(s, i, 2, se) || i != s.size())
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59) return std::nullopt;
    DateTime dt = fromFields(y, mo, d, h, mi, se);
    // Too large a day rolls into a later month, so reading it back exposes it: 02/30/2023 comes
    // back as day 2.
    if (dt.day() != d) return std::nullopt; // 02/30 and the like
    return dt;
}

std::string DateTime::text() const {
    int64_t days = floorDiv(secondsSinceEpoch, 86400);
    int64_t rem = secondsSinceEpoch - days * 86400;
    int y, m, d;
    civilFromDays(days, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", m, d, y, static_cast<int>(rem / 3600),
                  static_cast<int>((rem / 60) % 60), static_cast<int>(rem % 60));
    return buf;
}

int DateTime::year() const {
    int y, m, d;
    civilFromDays(floorDiv(secondsSinceEpoch, 86400), y, m, d);
    return y;
}
int DateTime::month() const {
    int y, m, d;
    civilFromDays(floorDiv(secondsSinceEpoch, 86400), y, m, d);
    return m;
}
int DateTime::day() const {
    int y, m, d;
    civilFromDays(floorDiv(secondsSinceEpoch, 86400), y, m, d);
    return d;
}

DateTime Clock::now() const {
    if (m_set) return {static_cast<int64_t>(std::floor(m_seconds))};
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The local fields are stored as they read on the wall, with no zone offset kept; tm counts
    // years from 1900 and months from 0.
    return DateTime::fromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                local.tm_min, local.tm_sec);
}

double Clock::nowSeconds() const {
    if (m_set) return m_seconds;
    auto since = std::chrono::system_clock::now().time_since_epoch();
    double fraction = std::chrono::duration<double>(since).count();
    // Only the part below one second is kept, because whole seconds must come from now() to be in
    // local time.
    fraction -= std::floor(fraction);
    return static_cast<double>(now().secondsSinceEpoch) + fraction;
}

void Clock::set(DateTime t) {
    m_set = true;
    m_seconds = static_cast<double>(t.secondsSinceEpoch);
}

void Clock::advance(TimeSpan span) {
    // Fixes a running clock at the present first; otherwise the span would be added to an
    // m_seconds that was never filled.
    if (!m_set) set(now());
    m_seconds += static_cast<double>(span.totalSeconds);
}

void Clock::tick(double seconds) {
    if (m_set) m_seconds += seconds;
}

} // namespace eng
