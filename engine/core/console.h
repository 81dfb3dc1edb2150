// The console: the game's own diagnostic lines. They go to standard output, to an optional
// log file, and into a list that state dumps read. Engine diagnostics use logEngine().
#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Console {
  public:
    /// Writes one game line.
    void log(std::string_view line);
    /// Also append every later line to FILE; false when it cannot be opened.
    bool openLogFile(const std::string& file);
    /// Whether lines are echoed to standard output (tests turn it off).
    void setEcho(bool on) { m_echo = on; }
    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

  private:
    std::vector<std::string> m_lines;
    std::ofstream m_file;
    bool m_echo = true;
};

/// An engine diagnostic on standard error, prefixed "[engine] ".
void logEngine(std::string_view message);

} // namespace eng
