/*
 * Derives a level's outcome from the current Parking component and the crash counter, and names
 * the saved best-stars entry; without a Parking component the level counts as not parked.
 */
#include "game/results/result_facts.h"

#include <algorithm>
#include <string>

#include "game/level/crash.h"
#include "game/level/parking.h"

namespace curbside {

ResultFacts resultFacts(int levelPlayed) {
    ResultFacts f;
    f.level = levelPlayed;
    const Parking* p = Parking::mee;
    f.parked = p && p->nextlvl && !p->crashretrylvl;
    // The result screen's stars: one per hit left, none after a time-out.
    int hits = static_cast<int>(crash::crashcount);
    f.stars = (p && p->timeretrylvl) ? 0 : std::clamp(hits, 0, 3);
    if (!f.parked) f.stars = 0;
    return f;
}

const char* bestStarsKey(int level) {
    // The strings are static because the caller gets a bare pointer into them. Levels are clamped
    // to 0 to 16, so 20 yields the key of 16.
    static std::string keys[17];
    level = std::clamp(level, 0, 16);
    if (keys[level].empty()) keys[level] = "BestStarsLevel" + std::to_string(level);
    return keys[level].c_str();
}

} // namespace curbside
