// TouchControls: the on-screen steering wheel (bottom left, turned by dragging the pointer
// round it) and the accelerator and brake pedals (bottom right, pressed while the pointer holds
// them), made by code on a canvas of their own. The car controller reads steer(), gas() and
// brake() and shows the controls only while its steeringWheelControl flag is set. The wheel
// and pedals also show what the car does with the keys or a gamepad (follow()).
//
// Depends on eng::Input's primary pointer and the UI components (Canvas, Image). Cannot do:
// several pointers at once, so steering and a pedal cannot be held together by touch.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Image;
class Scene;

class TouchControls : public Component {
  public:
    static constexpr float kWheelTurnLimit = 180;    ///< degrees of wheel turn for full lock
    static constexpr float kWheelReturnPerFrame = 8; ///< degrees the released wheel turns back

    /// Makes the controls' objects (root "TouchControls") in scene S.
    static TouchControls& create(Scene& s);
    /// The window size that pointer pixels refer to (default 1280 x 720); any time.
    static void setScreenSize(int width, int height);

    /// -1 (left) .. 1 (right) from the wheel's turn.
    float steer() const { return -m_wheelDeg / kWheelTurnLimit; }
    /// 1 while the accelerator is held, else 0.
    float gas() const { return m_gas ? 1.0f : 0.0f; }
    /// 1 while the brake pedal is held, else 0.
    float brake() const { return m_brake ? 1.0f : 0.0f; }
    /// The car's controls of the last step (steer -1..1, throttle -1..1, negative braking), so
    /// the wheel turns and the pedals press for keys and gamepad too; any time.
    void follow(float steer, float throttle) {
        m_followSteer = steer;
        m_followThrottle = throttle;
    }
    /// Shows or hides the controls; hiding releases everything held.
    void setVisible(bool on);
    bool visible() const;

    /// Where the wheel and pedals sit, in UI units of the reference screen (origin at its
    /// centre, y up), which the canvas maps onto the window edge to edge: the wheel keeps to
    /// the bottom left corner and the pedals to the bottom right at any window shape. Presses
    /// are tested against where they are drawn.
    Vec2 wheelCentre() const;
    Vec2 gasCentre() const;
    Vec2 brakeCentre() const;

    void update() override;

  private:
    enum class Grab { None, Wheel, Gas, Brake };
    void layout();
    void release();

    Image* m_wheel = nullptr;
    Image* m_gasPedal = nullptr;
    Image* m_brakePedal = nullptr;
    Grab m_grab = Grab::None;
    float m_wheelDeg = 0;  ///< counter-clockwise on screen
    float m_lastAngle = 0; ///< pointer angle round the wheel at the last frame (degrees)
    Vec2 m_lastPointer;
    bool m_gas = false, m_brake = false;
    float m_followSteer = 0, m_followThrottle = 0;
};

} // namespace eng
