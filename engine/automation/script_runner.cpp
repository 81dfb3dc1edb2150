/*
 * Reads a text script and plays it against a running game. fromFile() passes its text to
 * fromText(), which splits each line into words and checks command names, argument counts and
 * number ranges, so such mistakes surface before the first command runs. run() then hands the
 * commands in order to runOne(), which sets input or state and lets the game advance only through
 * the host's stepFrame(). What depends on the live game, such as object names and output files, is
 * checked when its command is reached. Failures throw ScriptError with the label and line.
 */
#include "engine/automation/script_runner.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/automation/state_dump.h"
#include "engine/core/message_text.h"
#include "engine/core/output_file.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace eng {

namespace {
// Splits at white space. A quote or # is special only where a word begins: a#b is one word, while
// "big door" in quotes is one word with its space kept. There are no escapes inside quotes, and a
// quote left open sets ok to false.
std::vector<std::string> tokenize(const std::string& line, bool& ok) {
    std::vector<std::string> out;
    ok = true;
    size_t i = 0;
    while (i < line.size()) {
        // The cast is needed because isspace() is undefined for negative char values, which
        // non-ASCII bytes can be.
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                ok = false;
                return out;
            }
            w = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                w += line[i++];
        }
        out.push_back(w);
    }
    return out;
}

bool parseNumber(const std::string& s, double& out) {
    // strtod() would stop at the end of an empty text at once and make it look like a valid 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word has to be used up, so 5x fails, and so do inf, nan and overflowing values
    // such as 1e999.
    return *end == '\0' && std::isfinite(out);
}

// Goes through a double, so 1e3 is accepted as 1000 while 2.5 and -1 are not.
bool parseCount(const std::string& s, long long& out) {
    double d;
    if (!parseNumber(s, d) || d < 0 || d != std::floor(d) || d > 9e18) return false; // 9e18: fits a long long
    out = static_cast<long long>(d);
    return true;
}

/// Longest runs a script may ask for; anything past them cannot be meant and would overflow.
constexpr long long kMaxFrames = 1000000000LL; // about 190 days of 60 fps frames
// At 60 frames a second this comes to 6e8 frames, which stays under kMaxFrames.
constexpr double kMaxSeconds = 1e7;            // about 115 days

// Ten digits are enough to print the limits used here in full: 1e9 comes out as 1000000000, not in
// exponent form.
std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// The argument counts leave out the command word itself. A new command needs a row here, a branch
// in runOne(), and a check in fromText() if its arguments have limits.
struct Shape {
    const char* name;
    int minArgs, maxArgs;
    const char* usage;
};
const Shape kShapes[] = {
    {"frames", 1, 1, "frames N"},
    {"wait", 1, 1, "wait SECONDS"},
    {"press", 1, 1, "press NAME"},
    {"tap", 2, 2, "tap X Y"},
    {"drag", 2, 2, "drag DX FRAMES"},
    {"key", 2, 2, "key down|up KEY"},
    {"hold", 2, 2, "hold KEY SECONDS"},
    {"drive", 3, 3, "drive THROTTLE STEER SECONDS"},
    {"place", 5, 5, "place NAME X Y Z YAW"},
    {"clock", 2, 2, "clock set \"MM/dd/yyyy HH:mm:ss\" | clock advance 2h30m"},
    {"screenshot", 1, 1, "screenshot FILE"},
    {"dump", 1, 1, "dump FILE"},
    {"resize", 2, 2, "resize W H"},
    {"quit", 0, 0, "quit"},
};
} // namespace

// Always throws, so code after a call to it can rely on the failed condition being ruled out.
void ScriptRunner::fail(const ScriptCommand& c, const std::string& msg) const {
    throw ScriptError(escapedForMessage(m_label) + ":" + std::to_string(c.line) + ": " + msg);
}

ScriptRunner ScriptRunner::fromFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw ScriptError(escapedForMessage(file) + ":0: cannot read the script");
    std::stringstream ss;
    ss << in.rdbuf();
    return fromText(ss.str(), file);
}

ScriptRunner ScriptRunner::fromText(const std::string& text, const std::string& label) {
    ScriptRunner r;
    // Set before any line is read, because fail() puts it in front of each message.
    r.m_label = label;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the numbers match what an editor shows.
        ++n;
        bool ok;
        ScriptCommand c{n, tokenize(line, ok)};
        if (!ok) r.fail(c, "unterminated quote");
        if (c.words.empty()) continue;
        const Shape* shape = nullptr;
        for (auto& s : kShapes)
            if (c.words[0] == s.name) shape = &s;
        if (!shape) r.fail(c, "unknown command " + quotedForMessage(c.words[0]));
        int args = static_cast<int>(c.words.size()) - 1;
        // This comes before the value checks, which index into the words and rely on the count
        // being right.
        if (args < shape->minArgs || args > shape->maxArgs) r.fail(c, std::string("usage: ") + shape->usage);
        // Checks only and keeps no value; runOne() converts the word again when the command runs.
        auto number = [&](size_t i, double lo, double hi) {
            double v;
            if (!parseNumber(c.words[i], v) || v < lo || v > hi)
                r.fail(c, quotedForMessage(c.words[i]) + " is not a number from " + numberText(lo) + " to " +
                              numberText(hi));
        };
        auto count = [&](size_t i) {
            long long v;
            if (!parseCount(c.words[i], v) || v > kMaxFrames)
                r.fail(c, quotedForMessage(c.words[i]) + " is not a whole number from 0 to " +
                              numberText(kMaxFrames));
        };
        const std::string& cmd = c.words[0];
        const double big = 1e9;
        // Commands with no test below, such as press or dump, take free text that can only be
        // judged while the game runs.
        if (cmd == "frames") count(1);
        if (cmd == "wait") number(1, 0, kMaxSeconds);
        if (cmd == "tap") number(1, -big, big), number(2, -big, big);
        if (cmd == "resize") number(1, 64, 16384), number(2, 64, 16384);
        if (cmd == "drag") number(1, -big, big), count(2);
        if (cmd == "key" && c.words[1] != "down" && c.words[1] != "up") r.fail(c, "usage: key down|up KEY");
        if (cmd == "hold") number(2, 0, kMaxSeconds);
        if (cmd == "drive") number(1, -1, 1), number(2, -1, 1), number(3, 0, kMaxSeconds);
        if (cmd == "place")
            for (size_t i = 2; i <= 5; ++i)
                number(i, -big, big);
        if (cmd == "clock") {
            if (c.words[1] == "set") {
                // The date-time holds a space, so it must be quoted in the script to count as one
                // argument.
                if (!DateTime::parse(c.words[2]))
                    r.fail(c, quotedForMessage(c.words[2]) + " is not a date-time MM/dd/yyyy HH:mm:ss");
            } else if (c.words[1] == "advance") {
                if (!TimeSpan::parse(c.words[2]))
                    r.fail(c, quotedForMessage(c.words[2]) +
                                  " is not a time span such as 2h30m (at most 10000 years)");
            } else {
                r.fail(c, "usage: clock set \"MM/dd/yyyy HH:mm:ss\" | clock advance 2h30m");
            }
        }
        // cmd refers into c, so the move has to come after its last use.
        r.m_commands.push_back(std::move(c));
    }
    return r;
}

void ScriptRunner::frames(Runtime& rt, ScriptHost& host, long long n) {
    for (long long i = 0; i < n; ++i)
        host.stepFrame();
}

// Returns false when it meets quit, leaving the commands after it unrun, and true when the script
// simply ends.
bool ScriptRunner::run(Runtime& rt, ScriptHost& host) {
    for (auto& c : m_commands) {
        if (c.words[0] == "quit") return false;
        runOne(c, rt, host);
    }
    return true;
}

// Relies on the checks of fromText(): numbers are converted without testing and parsed dates are
// used directly.
void ScriptRunner::runOne(const ScriptCommand& c, Runtime& rt, ScriptHost& host) {
    const std::string& cmd = c.words[0];
    auto num = [&](size_t i) { return std::strtod(c.words[i].c_str(), nullptr); };
    // Counts 60 frames to the second whatever their real length: 0.5 s is 30 frames, and under
    // half a frame rounds to none. Only wait follows the game's own clock.
    auto framesFor = [&](double seconds) { return static_cast<long long>(std::llround(seconds * 60.0)); };
    if (cmd == "frames") {
        frames(rt, host, static_cast<long long>(num(1)));
    } else if (cmd == "wait") {
        // The small slack absorbs rounding in the summed frame times, which could otherwise cost
        // one extra frame. A wait of 0 steps no frame.
        double until = rt.time().unscaledTime + num(1) - 1e-9;
        while (rt.time().unscaledTime < until)
            host.stepFrame();
    } else if (cmd == "press") {
        SceneObject* o = rt.find(c.words[1]);
        if (!o) fail(c, "no active object named " + quotedForMessage(c.words[1]));
        Button* b = o->getComponent<Button>();
        if (!b) fail(c, "object " + quotedForMessage(c.words[1]) + " has no button");
        // The press acts at once, between frames; no frame is stepped for it.
        if (!b->press()) fail(c, "the button on " + quotedForMessage(c.words[1]) + " runs no operation");
    } else if (cmd == "resize") {
        // The size is stored before the callback runs, and is stored even when no callback is set.
        // Fractions are cut off.
        host.width = static_cast<int>(num(1));
        host.height = static_cast<int>(num(2));
        if (host.resize) host.resize(host.width, host.height);
    } else if (cmd == "tap") {
        Vec2 p{static_cast<float>(num(1)), static_cast<float>(num(2))};
        Input::setPointer(p, true);
        // Press and release each get a frame of their own, so the game can see both states.
        host.stepFrame();
        Input::setPointer(p, false);
        host.stepFrame();
    } else if (cmd == "drag") {
        float dx = static_cast<float>(num(1));
        long long n = static_cast<long long>(num(2));
        // Starts wherever the pointer is now, so a tap before it sets the starting point. DX is
        // the move per frame: drag 5 10 moves 50 in all and steps 11 frames, the last for the
        // release.
        Vec2 p = Input::pointerPosition();
        Input::setPointer(p, true);
        for (long long i = 0; i < n; ++i) {
            p.x += dx;
            Input::setPointer(p, true);
            // Position and motion are fed separately, so both have to be given for each frame.
            Input::addPointerMotion(dx);
            host.stepFrame();
        }
        Input::setPointer(p, false);
        host.stepFrame();
    } else if (cmd == "key") {
        // Steps no frame and leaves the key as set, so it stays down over later commands until a
        // key up.
        Input::setKey(c.words[2], c.words[1] == "down");
    } else if (cmd == "hold") {
        Input::setKey(c.words[1], true);
        frames(rt, host, framesFor(num(2)));
        Input::setKey(c.words[1], false);
    } else if (cmd == "drive") {
        // The overrides last for the counted frames and are then switched off: drive 1 0 2 holds
        // full throttle for 120 frames.
        Input::setAxisOverride("Vertical", static_cast<float>(num(1)), true);
        Input::setAxisOverride("Horizontal", static_cast<float>(num(2)), true);
        frames(rt, host, framesFor(num(3)));
        Input::setAxisOverride("Vertical", 0, false);
        Input::setAxisOverride("Horizontal", 0, false);
    } else if (cmd == "place") {
        SceneObject* o = rt.find(c.words[1]);
        // The plain name is tried first and the word is read as a path only if that finds nothing.
        if (!o) o = rt.findPath(c.words[1]);
        if (!o) fail(c, "no object named " + quotedForMessage(c.words[1]));
        o->teleport({static_cast<float>(num(2)), static_cast<float>(num(3)), static_cast<float>(num(4))},
                    Quat::fromEuler({0, static_cast<float>(num(5)), 0}));
    } else if (cmd == "clock") {
        if (c.words[1] == "set") {
            rt.clock().set(*DateTime::parse(c.words[2]));
        } else {
            TimeSpan span = *TimeSpan::parse(c.words[2]);
            // Tried on a copy of the time first, so a span that goes too far leaves the clock as
            // it was. It can't be checked while parsing, since it depends on what the clock shows
            // now.
            int year = (rt.clock().now() + span).year();
            if (year < 1 || year > 9999)
                fail(c, "clock advance " + quotedForMessage(c.words[2]) + " goes past the years 1 to 9999");
            rt.clock().advance(span);
        }
    } else if (cmd == "screenshot") {
        // Asked first so the message can give the exact reason; the host's callback only reports
        // success or failure.
        if (std::string problem = outputFileProblem(c.words[1]); !problem.empty())
            fail(c, "cannot write the screenshot " + quotedForMessage(c.words[1]) + ": " + problem);
        if (!host.screenshot || !host.screenshot(c.words[1]))
            fail(c, "cannot write a screenshot to " + quotedForMessage(c.words[1]) +
                        " (run with --offscreen or a window)");
    } else if (cmd == "dump") {
        if (std::string problem = writeOutputFile(c.words[1], dumpState(rt).dump(1) + "\n"); !problem.empty())
            fail(c, "cannot write the dump " + quotedForMessage(c.words[1]) + ": " + problem);
    }
}

} // namespace eng
