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

namespace curbside {

namespace {
void printBench(const std::vector<double>& ms) {
    if (ms.empty()) return;
    std::vector<double> s = ms;
    std::sort(s.begin(), s.end());
    double mean = std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size());
    auto pct = [&](double p) {
        return s[std::min(s.size() - 1, static_cast<size_t>(p * static_cast<double>(s.size())))];
    };
    std::fprintf(stderr,
                 "[bench] frames %zu  mean %.3f ms  median %.3f ms  p95 %.3f ms  max %.3f ms  (%.0f fps)\n",
                 s.size(), mean, pct(0.5), pct(0.95), s.back(), mean > 0 ? 1000.0 / mean : 0.0);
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

    SessionConfig cfg;
    cfg.prefsPath = opts->prefsPath.empty() ? eng::PreferenceStore::defaultPath() : opts->prefsPath;
    cfg.prefsChosen = !opts->prefsPath.empty();
    cfg.keepFrameTimes = opts->bench;
    cfg.headless = opts->headless;
    cfg.offscreen = opts->offscreen;
    cfg.width = opts->width;
    cfg.height = opts->height;
    cfg.fixedStep = opts->headless || opts->offscreen || script.has_value();
    cfg.logFile = opts->logFile;
    cfg.clock = opts->clock;
    cfg.fpsCap = opts->fpsCap;

    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(cfg);
        session->start();
    } catch (const std::exception& e) {
        std::cerr << "curbside: " << e.what() << '\n';
        return 1;
    }

    int rc = 0;
    if (script) {
        eng::ScriptHost host;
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
    } else {
        while (session->running())
            session->stepFrame();
    }
    if (opts->bench) printBench(session->frameTimesMs());
    return rc;
}

} // namespace curbside
