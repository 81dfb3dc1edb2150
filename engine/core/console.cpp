#include "engine/core/console.h"

#include <cstdio>

namespace eng {

void Console::log(std::string_view line) {
    m_lines.emplace_back(line);
    if (m_echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (m_file.is_open()) {
        m_file << line << '\n';
        m_file.flush();
    }
}

bool Console::openLogFile(const std::string& file) {
    m_file.open(file, std::ios::app);
    return m_file.is_open();
}

void logEngine(std::string_view message) {
    std::fprintf(stderr, "[engine] %.*s\n", static_cast<int>(message.size()), message.data());
}

} // namespace eng
