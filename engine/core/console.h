// The console: the game's own diagnostic lines. They go to standard output, to an optional
// log file, and into a list that state dumps read (its last lines only, so a long session
// keeps flat memory). Engine diagnostics use logEngine().
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Console {
  public:
    /// The list keeps at least this many of the latest lines.
    static constexpr size_t kKeptLines = 2000;

    Console() = default;
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    /// Writes one game line.
    void log(std::string_view line);
    /// Also append every later line to FILE; returns "" or why it cannot (a missing folder, a
    /// device or pipe, no permission). The file is not passed on to programs the game starts.
    std::string openLogFile(const std::string& file);
    /// Whether lines are echoed to standard output (tests turn it off).
    void setEcho(bool on) { m_echo = on; }
    /// The latest lines, oldest first (at least kKeptLines of them once there were so many).
    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

  private:
    std::vector<std::string> m_lines;
    std::FILE* m_file = nullptr;
    std::string m_fileName;
    bool m_echo = true;
};

/// An engine diagnostic on standard error, prefixed "[engine] ".
void logEngine(std::string_view message);

} // namespace eng
