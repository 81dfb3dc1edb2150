/*
 * Reads the play-mode command line into an Options value and refuses what cannot run. CLI11 fills
 * the fields first, then the values are checked by hand for emptiness, form, range and conflicts.
 * The display test comes last, so a usage mistake is reported with code 2 before a missing display
 * gives code 1. A refusal prints its message, sets exitCode and returns nothing; success leaves
 * exitCode untouched.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/clock.h"

namespace curbside {

// A variable set to an empty string counts as unset. Whether the named display really opens is
// found out later, when the session is built.
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App app{"Curbside: park the car in the marked spot before the clock runs out.\n"
                 "Also: curbside prefs list|get KEY|set KEY int|float|string VALUE [--force] [--prefs PATH]"};
    std::string size;
    app.add_option("--prefs", o.prefsPath, "preference store file");
    app.add_flag("--headless", o.headless,
                 "no window, no GL, no audio device; fixed 60 fps steps as fast as possible");
    app.add_flag("--offscreen", o.offscreen, "render without a display (screenshots work); fixed steps");
    app.add_option("--size", size, "window or offscreen size WxH (default 1280x720)");
    app.add_option("--script", o.script, "run a play script, then exit");
    app.add_option("--replay", o.replay, "play a saved level attempt (a replay file), then exit");
    app.add_option("--log", o.logFile, "also write the console lines to FILE");
    app.add_option("--clock", o.clock, "start the game's local clock at \"MM/dd/yyyy HH:mm:ss\"");
    app.add_flag("--bench", o.bench, "print per-frame timing statistics at exit");
    app.add_option("--fps", o.fpsCap, "frame cap of a windowed run (default 60, 0: none)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Prints the help text; CLI11 gives 0 as the code for it.
        exitCode = app.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        // Every usage error, whatever CLI11 calls it, is exit code 2.
        app.exit(e);
        exitCode = 2;
        return std::nullopt;
    }
    // An option given with no value is a mistake, not a request for the default.
    for (auto [name, value] :
         {std::pair{"--prefs", &o.prefsPath}, std::pair{"--script", &o.script},
          std::pair{"--log", &o.logFile}, std::pair{"--clock", &o.clock}, std::pair{"--size", &size}}) {
        // The count tells an option given an empty value from one left out, since the string is
        // empty in both cases.
        if (app.count(name) > 0 && value->empty()) {
            std::fprintf(stderr, "%s: needs a value\n", name);
            exitCode = 2;
            return std::nullopt;
        }
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char extra;
        // The trailing %c catches extra text: 1280x720 converts two items and passes, 1280x720p
        // converts three and is refused, and 1280 alone converts one.
        if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 64 || h < 64 || w > 8192 ||
            h > 8192) {
            std::fprintf(stderr, "--size: '%s' is not WxH (64 to 8192 each), e.g. 1280x720\n", size.c_str());
            exitCode = 2;
            return std::nullopt;
        }
        o.width = w;
        o.height = h;
    }
    // Parsed only as a check; the text is what gets passed on, and the session parses it again.
    if (!o.clock.empty() && !eng::DateTime::parse(o.clock)) {
        std::fprintf(stderr, "--clock: '%s' is not a date-time MM/dd/yyyy HH:mm:ss\n", o.clock.c_str());
        exitCode = 2;
        return std::nullopt;
    }
    if (o.fpsCap < 0 || o.fpsCap > 1000) {
        std::fprintf(stderr, "--fps: %d is not a frame cap from 0 (none) to 1000\n", o.fpsCap);
        exitCode = 2;
        return std::nullopt;
    }
    if (o.headless && o.offscreen) {
        std::fprintf(stderr, "--headless and --offscreen exclude each other\n");
        exitCode = 2;
        return std::nullopt;
    }
    // Only a windowed run depends on the environment. The code is 1, not 2, because the command
    // line itself is correct.
    if (!o.headless && !o.offscreen && !hasDisplay()) {
        std::fprintf(stderr, "curbside: no display here (DISPLAY and WAYLAND_DISPLAY are unset); "
                             "run with --offscreen or --headless\n");
        exitCode = 1;
        return std::nullopt;
    }
    return o;
}

} // namespace curbside
