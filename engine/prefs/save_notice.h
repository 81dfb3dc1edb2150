// SaveNotice: tells the player, once, on screen, that progress cannot be saved and why. It
// watches the store's save problem; when one begins, the notice shows for a few seconds of
// real time, then stays quiet until saving has worked again and fails anew.
#pragma once

#include <string>

namespace eng {

class PreferenceStore;

class SaveNotice {
  public:
    static constexpr double kShowSeconds = 8.0;

    /// Looks at STORE at real time NOW (seconds); returns the line to show this frame or "".
    const std::string& update(const PreferenceStore& store, double now);
    /// The line shown this frame ("" when none).
    const std::string& text() const { return m_text; }

  private:
    std::string m_problem; ///< the problem already told
    double m_since = 0;
    std::string m_text;
};

} // namespace eng
