/*
 * Turns a command line into one run of the game and its exit code. The word prefs in first place
 * hands the remaining words to the preference sub-command. Otherwise the options are parsed, and a
 * script or replay is loaded and checked, before the session is built. The script, the replay loop
 * or a plain loop then drives that session frame by frame, and the frame times it gathered are
 * printed last.
 */
#include "app/app.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/options.h"
#include "app/prefs_command.h"
#include "engine/automation/script_runner.h"
#include "engine/prefs/preference_store.h"
#include "game/replay/attempt_replay.h"
#include "game/replay/replay_file.h"

namespace curbside {

namespace {
void printBench(const std::vector<double>& ms) {
    if (ms.empty()) return;
    std::vector<double> s = ms;
    std::sort(s.begin(), s.end());
    double mean = std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size());
    // The index is the share of the count, rounded down and held to the last element: with 10
    // frames the median is s[5] and p95 is s[9], with one frame both are s[0].
    auto pct = [&](double p) {
        return s[std::min(s.size() - 1, static_cast<size_t>(p * static_cast<double>(s.size())))];
    };
    std::fprintf(stderr,
                 "[bench] frames %zu  mean %.3f ms  median %.3f ms  p95 %.3f ms  max %.3f ms  (%.0f fps)\n",
                 s.size(), mean, pct(0.5), pct(0.95), s.back(), mean > 0 ? 1000.0 / mean : 0.0);
}

/// Plays the replay to its end and a little beyond (the result screen); a window stays open
/// until closed. Returns 0 when the attempt ended as recorded, 1 when it did not.
int playReplay(GameSession& session, const Replay& replay, bool closeAtEnd) {
    // The recorded ending frame plus 1200, which is 20 seconds at 60 steps a second. It stops an
    // unattended run whose attempt never reaches an ending; a run that stays open ignores it.
    const int limit = replay.ending.frame + 60 * 20;
    int after = 0;
    for (int f = 0; session.running() && (!closeAtEnd || f < limit); ++f) {
        session.stepFrame();
        AttemptReplay* r = AttemptReplay::mee;
        // Counts the frames on which an ending is known; the 181st leaves the loop, after about
        // three seconds of result screen.
        if (r && !r->ending().kind.empty() && ++after > 180 && closeAtEnd) break;
    }
    AttemptReplay* r = AttemptReplay::mee;
    if (r && r->reproduced()) return 0;
    if (r && r->left())
        std::cerr << "curbside: the replay was left before its end\n";
    else
        std::cerr << "curbside: the replay did not reproduce its attempt\n";
    return 1;
}
} // namespace

int runApp(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "prefs") return runPrefsCommand({args.begin() + 1, args.end()});

    int exitCode = 0;
    auto opts = parseOptions(argc, argv, exitCode);
    if (!opts) return exitCode;

    // Check the script before anything opens, so a bad line costs nothing.
    std::optional<eng::ScriptRunner> script;
    if (!opts->script.empty()) {
        try {
            script = eng::ScriptRunner::fromFile(opts->script);
        } catch (const eng::ScriptError& e) {
            std::cerr << e.what() << '\n';
            return 2;
        }
    }

    // A replay this build cannot reproduce is refused before anything opens.
    std::optional<Replay> replay;
    if (!opts->replay.empty()) {
        try {
            replay = loadReplay(opts->replay);
        } catch (const ReplayError& e) {
            std::cerr << "curbside: " << e.what() << '\n';
            return 2;
        }
        // A file can load well and still be unplayable; the reason returned becomes the message.
        if (auto why = whyUnplayable(*replay)) {
            std::cerr << "curbside: " << opts->replay << ": cannot reproduce this replay: " << *why << '\n';
            return 2;
        }
    }

    SessionConfig cfg;
    cfg.prefsPath = opts->prefsPath.empty() ? eng::PreferenceStore::defaultPath() : opts->prefsPath;
    // Tells the session not to move a file aside when the player named it and it is no database.
    cfg.prefsChosen = !opts->prefsPath.empty();
    cfg.keepFrameTimes = opts->bench;
    cfg.headless = opts->headless;
    cfg.offscreen = opts->offscreen;
    cfg.width = opts->width;
    cfg.height = opts->height;
    // A replay plays on a throwaway store, so watching one never changes the saved game, and
    // always by fixed steps, as it was recorded.
    if (replay) cfg.prefsPath = ":memory:";
    // These runs step by 1/60 s whatever the machine's speed. The session also reads this flag to
    // keep the browser from being launched.
    cfg.fixedStep = opts->headless || opts->offscreen || script.has_value() || replay.has_value();
    cfg.logFile = opts->logFile;
    cfg.clock = opts->clock;
    cfg.fpsCap = opts->fpsCap;

    std::unique_ptr<GameSession> session;
    try {
        // The constructor throws for an unwritable log file, a bad clock or a display that does
        // not open, and each ends in exit code 1. For a replay, AttemptReplay::play takes the
        // place of start().
        session = std::make_unique<GameSession>(cfg);
        if (replay)
            AttemptReplay::play(*replay, true);
        else
            session->start();
    } catch (const std::exception& e) {
        std::cerr << "curbside: " << e.what() << '\n';
        return 1;
    }

    int rc = 0;
    if (script) {
        eng::ScriptHost host;
        // The callbacks hold the session by reference, which works because host ends with this
        // block, before the session does.
        host.stepFrame = [&] { session->stepFrame(); };
        host.screenshot = [&](const std::string& path) { return session->screenshot(path); };
        host.resize = [&](int w, int h) { session->resize(w, h); };
        host.width = cfg.width;
        host.height = cfg.height;
        try {
            script->run(session->runtime(), host);
        } catch (const eng::ScriptError& e) {
            std::cerr << e.what() << '\n';
            rc = 2;
        }
    } else if (replay) {
        rc = playReplay(*session, *replay, opts->headless || opts->offscreen);
    } else {
        while (session->running())
            session->stepFrame();
    }
    if (opts->bench) printBench(session->frameTimesMs());
    return rc;
}

} // namespace curbside
