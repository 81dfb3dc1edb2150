// Opening a web address in the desktop's browser: the address goes to xdg-open as one
// argument, with no shell in between. Only http and https addresses are opened.
#pragma once

#include <functional>
#include <string>

namespace eng {

class UrlOpener {
  public:
    /// Hands URL to the desktop's opener; false when it is not an http(s) address or the
    /// opener cannot be started.
    static bool open(const std::string& url);
    /// Replaces the opener (tests and headless runs record instead of opening); null restores it.
    static void setHandler(std::function<bool(const std::string&)> handler);
    /// True for an http:// or https:// address without control characters.
    static bool isWebAddress(const std::string& url);
};

} // namespace eng
