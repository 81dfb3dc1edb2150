#include "engine/physics/contact_tracker.h"

namespace eng {

bool ContactTracker::touch(Key k, long long step, int grace) {
    auto [it, inserted] = m_lastSeen.try_emplace(k, step);
    if (inserted) return true;
    bool fresh = step - it->second > grace;
    it->second = step;
    return fresh;
}

void ContactTracker::prune(long long step, int grace) {
    for (auto it = m_lastSeen.begin(); it != m_lastSeen.end();)
        it = step - it->second > grace ? m_lastSeen.erase(it) : std::next(it);
}

void ContactTracker::forget(unsigned long long id) {
    for (auto it = m_lastSeen.begin(); it != m_lastSeen.end();)
        it = (it->first.first == id || it->first.second == id) ? m_lastSeen.erase(it) : std::next(it);
}

} // namespace eng
