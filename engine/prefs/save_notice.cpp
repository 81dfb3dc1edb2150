/*
 * Shows the store's current save problem for the first kShowSeconds of an unbroken run of
 * failures.
 */
#include "engine/prefs/save_notice.h"

#include "engine/prefs/preference_store.h"

namespace eng {

const std::string& SaveNotice::update(const PreferenceStore& store, double now) {
    const std::string& problem = store.saveProblem();
    if (problem.empty()) {
        m_problem.clear();
        m_text.clear();
        return m_text;
    }
    // A cause that changes mid-run does not restart the clock.
    if (m_problem.empty()) {
        m_problem = problem;
        m_since = now;
    }
    if (now - m_since < kShowSeconds)
        m_text = "Progress cannot be saved: " + problem + ".";
    else
        m_text.clear();
    return m_text;
}

} // namespace eng
