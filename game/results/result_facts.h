// What the result screen of a level stands for, for the layers around it (share card, best
// stars): the level that was played, whether the car was parked, the stars shown.
#pragma once

namespace curbside {

struct ResultFacts {
    int level = 1;       ///< the level played (not the one the progress moved on to)
    bool parked = false; ///< won
    int stars = 0;       ///< 0 to 3, as the result screen shows them
};

/// The facts of the level scene's ending, with LEVELPLAYED taken when the scene started.
ResultFacts resultFacts(int levelPlayed);

/// The saved game's key of the best stars earned on LEVEL ("BestStarsLevel3").
const char* bestStarsKey(int level);

} // namespace curbside
