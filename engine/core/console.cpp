#include "engine/core/console.h"

#include <cerrno>
#include <cstring>

#include "engine/core/message_text.h"
#include "engine/core/output_file.h"

namespace eng {

Console::~Console() {
    if (m_file) std::fclose(m_file);
}

void Console::log(std::string_view line) {
    // Trim in halves so that keeping a bounded tail costs O(1) per line.
    if (m_lines.size() >= 2 * kKeptLines) m_lines.erase(m_lines.begin(), m_lines.end() - kKeptLines);
    m_lines.emplace_back(line);
    if (m_echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (m_file) {
        errno = 0;
        bool ok = std::fwrite(line.data(), 1, line.size(), m_file) == line.size() &&
                  std::fputc('\n', m_file) != EOF && std::fflush(m_file) == 0;
        if (!ok) {
            int err = errno;
            logEngine("cannot write the log " + quotedForMessage(m_fileName) + ": " +
                      (err ? std::strerror(err) : "write failed") + "; the log stops here");
            std::fclose(m_file);
            m_file = nullptr;
        }
    }
}

std::string Console::openLogFile(const std::string& file) {
    if (std::string problem = outputFileProblem(file); !problem.empty()) return problem;
    // "e": close on exec, so a browser the game starts does not hold the log open.
    std::FILE* f = std::fopen(file.c_str(), "ae");
    if (!f) return std::strerror(errno);
    if (m_file) std::fclose(m_file);
    m_file = f;
    m_fileName = file;
    return "";
}

void logEngine(std::string_view message) {
    std::fprintf(stderr, "[engine] %.*s\n", static_cast<int>(message.size()), message.data());
}

} // namespace eng
