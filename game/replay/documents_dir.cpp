#include "game/replay/documents_dir.h"

#include <cstdlib>
#include <fstream>

namespace curbside {

namespace {
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

/// The folder a user-dirs.dirs line names: "$HOME/..." or an absolute path; "" otherwise.
std::string folderOf(std::string value, const std::string& home) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) return home.empty() ? "" : home + value.substr(5);
    return !value.empty() && value.front() == '/' ? value : "";
}
} // namespace

std::string documentsDir() {
    std::string home = env("HOME");
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        for (std::string line; std::getline(in, line);) {
            const std::string key = "XDG_DOCUMENTS_DIR=";
            if (line.rfind(key, 0) != 0) continue;
            std::string dir = folderOf(line.substr(key.size()), home);
            // The desktop's way of saying "no documents folder" is the home folder itself.
            if (!dir.empty() && dir != home && dir != home + "/") return dir;
        }
    }
    return home.empty() ? "" : home + "/Documents";
}

} // namespace curbside
