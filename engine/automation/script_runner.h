// Play scripts: one command per line, '#' starts a comment; commands run in order between
// frames (frames, wait, press, tap, drag, key, hold, drive, place, clock, screenshot, dump,
// quit). A bad line stops the run with "FILE:LINE: message".
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

class Runtime;

/// A script that cannot run; what() is "FILE:LINE: message".
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// What a script needs from the application around the runtime.
struct ScriptHost {
    /// Steps one frame of the whole program (input, runtime, drawing).
    std::function<void()> stepFrame;
    /// Writes a screenshot; empty when nothing is rendered (headless).
    std::function<bool(const std::string&)> screenshot;
    /// Changes the window size to W x H pixels (as a dragged window edge would).
    std::function<void(int, int)> resize;
    /// Window size in pixels, for tap coordinates.
    int width = 1280, height = 720;
};

struct ScriptCommand {
    int line = 0;
    std::vector<std::string> words;
};

class ScriptRunner {
  public:
    /// Reads and checks every line of FILE; throws ScriptError.
    static ScriptRunner fromFile(const std::string& file);
    /// Checks every line of TEXT (LABEL names it in messages); throws ScriptError.
    static ScriptRunner fromText(const std::string& text, const std::string& label);

    /// Runs every command; throws ScriptError for a command that fails at run time. Returns
    /// false when the script ended by "quit".
    bool run(Runtime& rt, ScriptHost& host);
    const std::vector<ScriptCommand>& commands() const { return m_commands; }

  private:
    [[noreturn]] void fail(const ScriptCommand& c, const std::string& msg) const;
    void runOne(const ScriptCommand& c, Runtime& rt, ScriptHost& host);
    void frames(Runtime& rt, ScriptHost& host, long long n);

    std::string m_label;
    std::vector<ScriptCommand> m_commands;
};

} // namespace eng
