#include "engine/vehicle/touch_controls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/texture_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layout.h"

namespace eng {

namespace {

int g_screenW = 1280, g_screenH = 720;

// The controls sit at fixed places of the reference screen, which the canvas maps onto the
// window edge to edge (see UiLayout): they keep to the window's corners at any shape.
constexpr float kHalfWidth = Canvas::kReferenceWidth / 2, kHalfHeight = Canvas::kReferenceHeight / 2;
constexpr Vec2 kWheelSize{220, 220};
constexpr Vec2 kGasSize{110, 180};
constexpr Vec2 kBrakeSize{120, 130};
constexpr float kWheelGrabRadius = 125;
constexpr float kWheelDeadZone = 25; ///< near the hub a drag turns the wheel by its sideways motion

float wrap180(float deg) {
    while (deg > 180)
        deg -= 360;
    while (deg < -180)
        deg += 360;
    return deg;
}

/// Where IMG is drawn on the window (pixels), so that a press is tested against what the
/// player sees whatever the window's shape.
UiPlacement drawnAt(const Image& img) {
    return UiLayout::place(img.object(), img.size, g_screenW, g_screenH);
}

/// Window pixels per UI unit of the drawn IMG (its size is given in UI units).
float pixelsPerUnit(const Image& img, const UiPlacement& at) {
    return img.size.x > 0 ? at.size.x / img.size.x : 1.0f;
}

/// True when pixel P lies on the drawn IMG or within 10 UI units round it.
bool onPart(const Image* img, Vec2 p) {
    if (!img) return false;
    UiPlacement at = drawnAt(*img);
    float margin = 2 * 10 * pixelsPerUnit(*img, at);
    at.size = {at.size.x + margin, at.size.y + margin};
    return at.contains(p);
}

Image* makePart(SceneObject& root, const char* name, const std::string& sprite, Color plain, Vec2 size) {
    SceneObject& o = root.createChild(name);
    auto& img = o.addComponent<Image>();
    bool haveSprite = TextureLibrary::has(sprite);
    img.sprite = haveSprite ? sprite : "";
    img.color = haveSprite ? Color{1, 1, 1, 0.9f} : plain;
    img.size = size;
    img.raycastTarget = false;
    return &img;
}

} // namespace

TouchControls& TouchControls::create(Scene& s) {
    SceneObject& root = s.createObject("TouchControls");
    root.addComponent<Canvas>().sortOrder = 5;
    auto& tc = root.addComponent<TouchControls>();
    tc.m_wheel = makePart(root, "SteeringWheel", "ui_wheel", {0.12f, 0.12f, 0.14f, 0.85f}, kWheelSize);
    tc.m_gasPedal = makePart(root, "GasPedal", "ui_pedal_gas", {0.2f, 0.7f, 0.25f, 0.85f}, kGasSize);
    tc.m_brakePedal = makePart(root, "BrakePedal", "ui_pedal_brake", {0.8f, 0.2f, 0.2f, 0.85f}, kBrakeSize);
    tc.layout();
    return tc;
}

void TouchControls::setScreenSize(int width, int height) {
    g_screenW = std::max(width, 1);
    g_screenH = std::max(height, 1);
}

Vec2 TouchControls::wheelCentre() const {
    return {-kHalfWidth + 150, -kHalfHeight + 150};
}
Vec2 TouchControls::gasCentre() const {
    return {kHalfWidth - 85, -kHalfHeight + 125};
}
Vec2 TouchControls::brakeCentre() const {
    return {kHalfWidth - 215, -kHalfHeight + 100};
}

void TouchControls::layout() {
    auto place = [](Image* img, Vec2 c) {
        if (img) img->object().setLocalPosition({c.x, c.y, 0});
    };
    place(m_wheel, wheelCentre());
    place(m_gasPedal, gasCentre());
    place(m_brakePedal, brakeCentre());
}

void TouchControls::setVisible(bool on) {
    if (!on) release();
    object().setActive(on);
}

bool TouchControls::visible() const {
    return object().activeInHierarchy();
}

void TouchControls::release() {
    m_grab = Grab::None;
    m_gas = m_brake = false;
}

void TouchControls::update() {
    layout();
    // The pointer in UI units round the wheel as it is drawn (y up), so that its grab radius,
    // dead zone and drag keep their feel at any window size.
    Vec2 px = Input::pointerPosition();
    Vec2 p;
    if (m_wheel) {
        UiPlacement at = drawnAt(*m_wheel);
        float s = pixelsPerUnit(*m_wheel, at);
        p = {(px.x - at.centre.x) / s, (at.centre.y - px.y) / s};
    }
    auto angleAt = [](Vec2 q) { return std::atan2(q.y, q.x) * kRadToDeg; };
    auto dist = [](Vec2 q) { return std::hypot(q.x, q.y); };

    if (Input::pointerDown()) {
        if (m_wheel && dist(p) <= kWheelGrabRadius)
            m_grab = Grab::Wheel;
        else if (onPart(m_gasPedal, px))
            m_grab = Grab::Gas;
        else if (onPart(m_brakePedal, px))
            m_grab = Grab::Brake;
        m_lastAngle = angleAt(p);
        m_lastPointer = p;
    }

    if (m_grab == Grab::Wheel) {
        if (dist(p) > kWheelDeadZone)
            m_wheelDeg += wrap180(angleAt(p) - m_lastAngle);
        else
            m_wheelDeg -= (p.x - m_lastPointer.x) * 0.8f;
        if (dist(p) > 1) m_lastAngle = angleAt(p);
        m_lastPointer = p;
        m_wheelDeg = std::clamp(m_wheelDeg, -kWheelTurnLimit, kWheelTurnLimit);
    } else if (m_wheelDeg != 0) {
        float back = std::min(std::fabs(m_wheelDeg), kWheelReturnPerFrame);
        m_wheelDeg -= std::copysign(back, m_wheelDeg);
    }
    m_gas = m_grab == Grab::Gas;
    m_brake = m_grab == Grab::Brake;
    if (!Input::pointerHeld()) release();

    // Held by the pointer the wheel shows the pointer's turn; otherwise the car's steering,
    // whichever device gives it.
    float shownDeg = m_grab == Grab::Wheel ? m_wheelDeg : -m_followSteer * kWheelTurnLimit;
    if (m_wheel) m_wheel->object().setLocalEuler({0, 0, shownDeg});
    auto press = [](Image* img, bool down) {
        if (img) img->object().setLocalScale(down ? Vec3{0.92f, 0.92f, 1} : Vec3{1, 1, 1});
    };
    press(m_gasPedal, m_gas || m_followThrottle > 0.05f);
    press(m_brakePedal, m_brake || m_followThrottle < -0.05f);
}

} // namespace eng
