// The command line of `curbside` (play mode).
#pragma once

#include <optional>
#include <string>

namespace curbside {

struct Options {
    std::string prefsPath;  ///< empty: the default store
    bool headless = false;  ///< no window, no GL, no audio device
    bool offscreen = false; ///< render without a display
    int width = 1280, height = 720;
    std::string script;
    std::string replay; ///< a replay file to play instead of the game
    std::string logFile;
    std::string clock; ///< "MM/dd/yyyy HH:mm:ss"
    bool bench = false;
    int fpsCap = 60;
};

/// A window can be opened here: an X or Wayland display is named, or SDL is told which video
/// driver to use.
bool hasDisplay();

/// Parses ARGV; on --help or an error prints a message and returns the exit code in EXITCODE.
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode);

} // namespace curbside
