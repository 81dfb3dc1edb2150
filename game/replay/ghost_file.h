// Ghost files: the line of the best win on each level (fewest hits, then most time left),
// kept as a small versioned file per level in a "ghosts" folder beside the saved game, written
// atomically. A damaged file or one of another game version is ignored with a console line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace curbside {

/// The ghost file format.
inline constexpr int kGhostFormat = 1;
/// A pose is kept every this many frames; the ghost moves between them.
inline constexpr int kGhostPoseEvery = 4;

struct GhostPose {
    eng::Vec3 position;
    eng::Vec3 euler; ///< degrees
};

struct GhostRun {
    int level = 0;
    int car = 1; ///< the car drawn (1..10)
    int hits = 0;
    float timeLeft = 0;
    std::vector<GhostPose> poses; ///< one per kGhostPoseEvery frames from the level's first
};

/// Whether A is the better win: fewer hits, then more time left.
bool betterRun(const GhostRun& a, const GhostRun& b);

/// The ghosts folder beside the preference store at PREFSPATH ("" for an in-memory store).
std::string ghostDirFor(const std::string& prefsPath);
/// The ghost file of LEVEL in DIR.
std::string ghostPath(const std::string& dir, int level);

std::string ghostToText(const GhostRun& g);
/// The run in TEXT; throws std::runtime_error saying what is wrong.
GhostRun ghostFromText(const std::string& text);

/// The ghost of LEVEL in DIR: nullopt when there is none, or (with a console line naming the
/// file) when it is damaged, of another version or of another level.
std::optional<GhostRun> loadGhost(const std::string& dir, int level);
/// Keeps RUN as LEVEL's ghost when it beats the one on disk (or there is none); false when
/// it was not better or could not be written (said on the console).
bool keepGhostIfBest(const std::string& dir, const GhostRun& run);

} // namespace curbside
