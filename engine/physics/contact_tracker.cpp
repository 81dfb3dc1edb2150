/*
 * Keeps the last sub-step at which each pair was seen; contact starts and ends are both judged
 * from the gap since then.
 */
#include "engine/physics/contact_tracker.h"

namespace eng {

bool ContactTracker::touch(Key k, long long step, int grace) {
    auto [it, inserted] = m_lastSeen.try_emplace(k, step);
    if (inserted) return true;
    // With GRACE 1 and a pair last seen at step 10, step 11 continues the contact and step 12
    // begins a new one.
    bool fresh = step - it->second > grace;
    it->second = step;
    return fresh;
}

bool ContactTracker::seenSince(Key k, long long step) const {
    auto it = m_lastSeen.find(k);
    return it != m_lastSeen.end() && it->second >= step;
}

std::vector<ContactTracker::Key> ContactTracker::prune(long long step, int grace) {
    std::vector<Key> gone;
    for (auto it = m_lastSeen.begin(); it != m_lastSeen.end();) {
        // The same test as in touch, so a pair is kept while a touch would still continue it.
        if (step - it->second > grace) {
            gone.push_back(it->first);
            it = m_lastSeen.erase(it);
        } else {
            it = std::next(it);
        }
    }
    return gone;
}

void ContactTracker::forget(unsigned long long id) {
    for (auto it = m_lastSeen.begin(); it != m_lastSeen.end();)
        it = (it->first.first == id || it->first.second == id) ? m_lastSeen.erase(it) : std::next(it);
}

} // namespace eng
