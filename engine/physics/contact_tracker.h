// ContactTracker: remembers which pairs of colliders (or bodies) touch, so that a sustained
// contact is reported once and a contact after a separation is reported again.
#pragma once

#include <map>
#include <utility>
#include <vector>

namespace eng {

class ContactTracker {
  public:
    /// A pair of ids in either order.
    using Key = std::pair<unsigned long long, unsigned long long>;
    static Key key(unsigned long long a, unsigned long long b) { return a < b ? Key{a, b} : Key{b, a}; }

    /// Notes that pair K touches at sub-step STEP; true when this begins a new contact, that
    /// is, the pair was not seen during the last GRACE sub-steps.
    bool touch(Key k, long long step, int grace);
    /// True when pair K was seen at sub-step STEP or later.
    bool seenSince(Key k, long long step) const;
    /// Drops pairs not seen during the last GRACE sub-steps (they have separated) and returns them.
    std::vector<Key> prune(long long step, int grace);
    /// Drops every pair that involves ID (its collider or body left the world).
    void forget(unsigned long long id);
    int size() const { return static_cast<int>(m_lastSeen.size()); }

  private:
    std::map<Key, long long> m_lastSeen;
};

} // namespace eng
