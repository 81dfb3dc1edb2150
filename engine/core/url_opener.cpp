#include "engine/core/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "engine/core/console.h"

extern char** environ;

namespace eng {

namespace {
std::function<bool(const std::string&)>& handler() {
    static std::function<bool(const std::string&)> h;
    return h;
}
} // namespace

bool UrlOpener::isWebAddress(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return url.size() > 8;
}

bool UrlOpener::open(const std::string& url) {
    if (!isWebAddress(url)) {
        logEngine("not opening '" + url + "': not an http(s) address");
        return false;
    }
    if (handler()) return handler()(url);
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        logEngine("cannot start xdg-open to open " + url);
        return false;
    }
    // Reap it in the background so that no zombie is left behind.
    std::thread([pid] {
        int status;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

void UrlOpener::setHandler(std::function<bool(const std::string&)> h) { handler() = std::move(h); }

} // namespace eng
