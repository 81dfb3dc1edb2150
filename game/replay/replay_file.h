// A replay: everything needed to play one level attempt again (the game version, a checksum
// of the level table it was made with, how the attempt began, its input tape) and how it
// ended, so a playback can check it reproduced the attempt.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/automation/input_tape.h"

namespace curbside {

/// The version a replay names; a replay of another version is refused.
inline constexpr const char* kGameVersion = "0.1.0";
/// The replay file format (2: frame lengths and the build).
inline constexpr int kReplayFormat = 2;
/// This build's identity: a hash of the sources the game's steps come from and of the
/// compiler and physics library, so a replay is played only where it steps the same.
const char* buildId();

/// How an attempt began: the level and car the menu chose, the stage page, the road in (from
/// the menu or the first-run road) and the saved values the level reads as it starts.
struct AttemptSetup {
    int level = 1;
    int car = 0;
    bool stagePopup = false;
    bool fromMenu = true;
    bool menuRecord = true;   ///< whether the menu had run (the first-run road has no menu)
    std::string tutorialmode; ///< the stored "tutorialmode" ("" when missing)
    int levelNumber = 1;      ///< the stored "LevelNumber"
};

/// How an attempt ended. Frame counts the level scene's frames from its first.
struct AttemptEnding {
    std::string kind; ///< "parked", "crashed", "timeout", or "" while the attempt runs
    int frame = -1;
    float topSpeed = 0;
    int hits = 0;
    float timeLeft = 0;
    bool operator==(const AttemptEnding&) const = default;
};

struct Replay {
    std::string version = kGameVersion;
    std::string levelTable; ///< levelTableChecksum() when recorded
    std::string build = buildId();
    AttemptSetup setup;
    eng::InputTape tape;
    AttemptEnding ending;
    std::vector<int> hitFrames; ///< the frames of the obstacle hits (the timeline marks them)
};

struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A checksum of the level table (layouts, car starts, countdowns) as hex text.
std::string levelTableChecksum();

/// The replay as JSON text.
std::string replayToText(const Replay& r);
/// The replay in TEXT; throws ReplayError saying what is wrong.
Replay replayFromText(const std::string& text);
/// Why this build cannot reproduce R (another game version, level table or build), or nullopt.
std::optional<std::string> whyUnplayable(const Replay& r);

/// Reads the replay at PATH; throws ReplayError naming the file.
Replay loadReplay(const std::string& path);
/// Writes R to PATH through a temporary file and a rename; throws ReplayError on failure.
void saveReplay(const std::string& path, const Replay& r);
/// Writes TEXT to PATH atomically (temporary file beside it, then rename), making folders.
void writeFileAtomically(const std::string& path, const std::string& text);

} // namespace curbside
