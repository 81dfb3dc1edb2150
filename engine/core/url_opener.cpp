/*
 * Checks an address, then deals with it in one of three ways: an installed handler decides the
 * result, a run without launching keeps the address in a list, and otherwise xdg-open is spawned
 * as a separate process. The handler, the launch flag and the list are process-wide state behind
 * the static methods, so a setting stays in force until it is changed.
 */
#include "engine/core/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "engine/core/console.h"
#include "engine/core/message_text.h"

extern char** environ;

namespace eng {

namespace {
std::function<bool(const std::string&)>& handler() {
    static std::function<bool(const std::string&)> h;
    return h;
}
bool g_launchAllowed = true;
std::vector<std::string>& recordedList() {
    static std::vector<std::string> r;
    return r;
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
        logEngine("not opening " + quotedForMessage(url) + ": not an http(s) address");
        return false;
    }
    // The handler comes before the launch flag, so it gets the address even in a scripted run.
    if (handler()) return handler()(url);
    if (!g_launchAllowed) {
        auto& r = recordedList();
        if (r.size() >= 100) r.erase(r.begin());
        r.push_back(url);
        logEngine("not opening " + quotedForMessage(url) + " in a scripted run");
        return true;
    }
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

void UrlOpener::setLaunchAllowed(bool allowed) {
    g_launchAllowed = allowed;
}

const std::vector<std::string>& UrlOpener::recorded() {
    return recordedList();
}

void UrlOpener::setHandler(std::function<bool(const std::string&)> h) {
    handler() = std::move(h);
}

} // namespace eng
