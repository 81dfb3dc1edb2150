// KeyRamp: turns the all-or-nothing arrow keys into controls a driver can place to the
// centimetre. Steering winds toward full lock over about a third of a second while a key is
// held and comes back to the centre soon after it is let go; throttle and brake build up in a
// few frames. The first sub-step with a key down already moves the value, so a tap is felt.
#pragma once

namespace eng {

class KeyRamp {
  public:
    static constexpr float kSteerRiseSeconds = 0.33f;   ///< centre to full lock
    static constexpr float kSteerReturnSeconds = 0.12f; ///< full lock back to the centre
    static constexpr float kPedalRiseSeconds = 0.08f;   ///< released to fully pressed
    static constexpr float kPedalReleaseSeconds = 0.05f;

    /// Advances by DT seconds with the keys' directions held: STEER and THROTTLE each -1, 0
    /// or 1 (steer right and throttle forward positive).
    void step(int steer, int throttle, float dt);
    /// The ramped values, each -1..1.
    float steer() const { return m_steer; }
    float throttle() const { return m_throttle; }
    /// Back to rest (the car was placed somewhere new).
    void reset() { m_steer = m_throttle = 0; }

  private:
    float m_steer = 0;
    float m_throttle = 0;
};

} // namespace eng
