// Opening a web address in the desktop's browser: the address goes to xdg-open as one
// argument, with no shell in between. Only http and https addresses are opened.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class UrlOpener {
  public:
    /// Hands URL to the desktop's opener; false when it is not an http(s) address or the
    /// opener cannot be started.
    static bool open(const std::string& url);
    /// Replaces the opener (tests record instead of opening); null restores it.
    static void setHandler(std::function<bool(const std::string&)> handler);
    /// False in scripted and headless runs: with no handler set, addresses are recorded in
    /// recorded() and noted on standard error, and no browser starts.
    static void setLaunchAllowed(bool allowed);
    /// The addresses recorded while launching was not allowed (the latest 100).
    static const std::vector<std::string>& recorded();
    /// True for an http:// or https:// address without control characters.
    static bool isWebAddress(const std::string& url);
};

} // namespace eng
