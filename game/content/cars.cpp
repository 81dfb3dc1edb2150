#include "game/content/cars.h"

#include <stdexcept>

namespace curbside::content {

namespace {

using eng::Color;
using eng::Vec3;

const Color kGlass = rgb(0x26323d);
const Color kTrim = rgb(0x2a2c30);
const Color kTyre = rgb(0x1c1d20);
const Color kRim = rgb(0xb8bec6);

/// Where a model puts its cabin and how tall the parts are, as fractions of the body length.
struct Shape {
    float bodyTop;    ///< top of the lower body above the wheel centres (m)
    float cabinFrom;  ///< cabin start from the tail, fraction of length
    float cabinTo;    ///< cabin end, fraction of length
    float cabinH;     ///< cabin height (m)
    float cabinW;     ///< cabin width fraction
    float screen;     ///< windscreen slope length (m)
    float rearScreen; ///< rear window slope length (m); 0 for an upright back
};

Shape shapeOf(CarShape s) {
    switch (s) {
    case CarShape::Hatch:
        return {0.42f, 0.06f, 0.66f, 0.58f, 0.86f, 0.55f, 0.25f};
    case CarShape::Sedan:
        return {0.42f, 0.22f, 0.72f, 0.52f, 0.86f, 0.6f, 0.5f};
    case CarShape::Coupe:
        return {0.36f, 0.22f, 0.64f, 0.42f, 0.84f, 0.7f, 0.6f};
    case CarShape::Suv:
        return {0.58f, 0.06f, 0.74f, 0.66f, 0.9f, 0.45f, 0.0f};
    case CarShape::Pickup:
        return {0.6f, 0.42f, 0.74f, 0.66f, 0.9f, 0.45f, 0.0f};
    case CarShape::Van:
        return {0.62f, 0.04f, 0.84f, 0.88f, 0.94f, 0.5f, 0.0f};
    case CarShape::Muscle:
        return {0.44f, 0.2f, 0.62f, 0.46f, 0.84f, 0.6f, 0.55f};
    case CarShape::Taxi:
        return {0.42f, 0.22f, 0.72f, 0.52f, 0.86f, 0.6f, 0.5f};
    case CarShape::Police:
        return {0.42f, 0.22f, 0.72f, 0.52f, 0.86f, 0.6f, 0.5f};
    case CarShape::Super:
        return {0.3f, 0.26f, 0.62f, 0.36f, 0.8f, 0.8f, 0.55f};
    }
    return {0.42f, 0.22f, 0.72f, 0.52f, 0.86f, 0.6f, 0.5f};
}

/// Adds one static or moving mesh child.
void part(Entry& car, const std::string& name, const std::string& mesh, Vec3 pos, Vec3 size, Color c,
          bool isStatic, Color emission = {0, 0, 0, 1}, Vec3 euler = {0, 0, 0}) {
    Look l = look(c);
    l.emission = emission;
    Entry e(name);
    e.position(pos).euler(euler).scale(size).mesh(mesh, l, isStatic);
    car.child(e);
}

/// The body, cabin, glass, lights and trim of a car whose wheel centres sit at height WY in
/// the car's frame. DETAIL adds the smaller parts (player cars).
void bodyParts(Entry& car, const CarSpec& s, Color paint, float wy, bool isStatic, bool detail) {
    Shape sh = shapeOf(s.shape);
    float w = s.bodySize.x, l = s.bodySize.z, r = s.wheelRadius;
    float bottom = wy - r * 0.15f;
    float top = wy + sh.bodyTop;
    float bodyH = top - bottom;
    Color dark = {paint.r * 0.75f, paint.g * 0.75f, paint.b * 0.75f, 1};
    Color body = s.shape == CarShape::Police ? rgb(0x1d1f24) : paint;

    part(car, "body", "box", {0, bottom + bodyH / 2, 0}, {w - 0.04f, bodyH, l - 0.1f}, body, isStatic);
    float c0 = -l / 2 + sh.cabinFrom * l, c1 = -l / 2 + sh.cabinTo * l;
    float cw = w * sh.cabinW;
    // The cabin: sloped windscreen and rear window (wedges rise toward their +z face, so
    // the windscreen is turned round), upright glass between them, the roof on top.
    float gh = sh.cabinH * 0.9f, gy = top + gh / 2;
    float g0 = c0 + sh.rearScreen, g1 = c1 - sh.screen;
    Color roofColor = s.shape == CarShape::Police ? Color{0.95f, 0.95f, 0.95f, 1} : paint;
    part(car, "glass", "box", {0, gy, (g0 + g1) / 2}, {cw, gh, g1 - g0}, kGlass, isStatic);
    part(car, "windscreen", "wedge", {0, gy, c1 - sh.screen / 2}, {cw, gh, sh.screen}, kGlass, isStatic,
         {0, 0, 0, 1}, {0, 180, 0});
    if (sh.rearScreen > 0)
        part(car, "rearWindow", "wedge", {0, gy, c0 + sh.rearScreen / 2}, {cw, gh, sh.rearScreen}, kGlass,
             isStatic);
    part(car, "roof", "box", {0, top + sh.cabinH * 0.92f, (g0 + g1) / 2},
         {cw + 0.04f, sh.cabinH * 0.16f, g1 - g0 + 0.06f}, roofColor, isStatic);
    // Lights: headlights at the nose (+z), tail lights at the back.
    float ly = top - 0.14f;
    part(car, "headlightL", "box", {-w * 0.33f, ly, l / 2 - 0.06f}, {w * 0.22f, 0.12f, 0.06f}, rgb(0xfff6d8),
         isStatic, {0.6f, 0.58f, 0.5f, 1});
    part(car, "headlightR", "box", {w * 0.33f, ly, l / 2 - 0.06f}, {w * 0.22f, 0.12f, 0.06f}, rgb(0xfff6d8),
         isStatic, {0.6f, 0.58f, 0.5f, 1});
    part(car, "taillights", "box", {0, ly, -l / 2 + 0.06f}, {w * 0.86f, 0.1f, 0.06f}, rgb(0xc0221c), isStatic,
         {0.35f, 0.02f, 0.02f, 1});
    if (!detail) return;
    part(car, "bumperF", "box", {0, bottom + 0.1f, l / 2 - 0.04f}, {w, 0.2f, 0.14f}, kTrim, isStatic);
    part(car, "bumperB", "box", {0, bottom + 0.1f, -l / 2 + 0.04f}, {w, 0.2f, 0.14f}, kTrim, isStatic);
    part(car, "grille", "box", {0, ly - 0.02f, l / 2 - 0.045f}, {w * 0.36f, 0.12f, 0.04f}, kTrim, isStatic);
    part(car, "mirrorL", "box", {-cw / 2 - 0.08f, top + 0.1f, c1 - 0.15f}, {0.14f, 0.1f, 0.1f}, body,
         isStatic);
    part(car, "mirrorR", "box", {cw / 2 + 0.08f, top + 0.1f, c1 - 0.15f}, {0.14f, 0.1f, 0.1f}, body,
         isStatic);
    switch (s.shape) {
    case CarShape::Pickup: {
        float b0 = -l / 2 + 0.08f, b1 = c0 - 0.05f, bh = 0.32f;
        part(car, "bedL", "box", {-w / 2 + 0.06f, top + bh / 2, (b0 + b1) / 2}, {0.1f, bh, b1 - b0}, paint,
             isStatic);
        part(car, "bedR", "box", {w / 2 - 0.06f, top + bh / 2, (b0 + b1) / 2}, {0.1f, bh, b1 - b0}, paint,
             isStatic);
        part(car, "tailgate", "box", {0, top + bh / 2, b0}, {w - 0.04f, bh, 0.08f}, paint, isStatic);
        part(car, "bedFloor", "box", {0, top + 0.01f, (b0 + b1) / 2}, {w - 0.2f, 0.02f, b1 - b0 - 0.1f},
             kTrim, isStatic);
        break;
    }
    case CarShape::Muscle:
        part(car, "stripeL", "box", {-0.16f, top + 0.005f, 0}, {0.14f, 0.02f, l - 0.2f}, rgb(0xf4f4f4),
             isStatic);
        part(car, "stripeR", "box", {0.16f, top + 0.005f, 0}, {0.14f, 0.02f, l - 0.2f}, rgb(0xf4f4f4),
             isStatic);
        part(car, "spoiler", "box", {0, top + 0.12f, -l / 2 + 0.2f}, {w * 0.9f, 0.05f, 0.25f}, dark,
             isStatic);
        part(car, "scoop", "box", {0, top + 0.06f, l * 0.25f}, {0.5f, 0.12f, 0.6f}, kTrim, isStatic);
        break;
    case CarShape::Taxi:
        part(car, "taxiSign", "box", {0, top + sh.cabinH + 0.12f, (c0 + c1) / 2}, {0.7f, 0.18f, 0.3f},
             rgb(0xfff3b0), isStatic, {0.5f, 0.45f, 0.2f, 1});
        part(car, "checker", "box", {0, top - 0.08f, 0}, {w + 0.01f, 0.08f, l * 0.5f}, rgb(0x202020),
             isStatic);
        break;
    case CarShape::Police:
        part(car, "doors", "box", {0, bottom + bodyH * 0.55f, (c0 + c1) / 2},
             {w + 0.01f, bodyH * 0.55f, (c1 - c0) * 0.9f}, rgb(0xf2f2f2), isStatic);
        part(car, "lightRed", "box", {-0.25f, top + sh.cabinH + 0.07f, (c0 + c1) / 2}, {0.45f, 0.12f, 0.22f},
             rgb(0xff3030), isStatic, {0.8f, 0.05f, 0.05f, 1});
        part(car, "lightBlue", "box", {0.25f, top + sh.cabinH + 0.07f, (c0 + c1) / 2}, {0.45f, 0.12f, 0.22f},
             rgb(0x3070ff), isStatic, {0.05f, 0.2f, 0.9f, 1});
        break;
    case CarShape::Super:
        part(car, "wingL", "box", {-w * 0.35f, top + 0.18f, -l / 2 + 0.22f}, {0.06f, 0.3f, 0.12f}, kTrim,
             isStatic);
        part(car, "wingR", "box", {w * 0.35f, top + 0.18f, -l / 2 + 0.22f}, {0.06f, 0.3f, 0.12f}, kTrim,
             isStatic);
        part(car, "wing", "box", {0, top + 0.34f, -l / 2 + 0.22f}, {w, 0.05f, 0.36f}, dark, isStatic);
        part(car, "intakeL", "box", {-w / 2 + 0.01f, wy + 0.2f, -0.4f}, {0.04f, 0.22f, 0.8f}, kTrim,
             isStatic);
        part(car, "intakeR", "box", {w / 2 - 0.01f, wy + 0.2f, -0.4f}, {0.04f, 0.22f, 0.8f}, kTrim, isStatic);
        break;
    case CarShape::Suv:
        part(car, "rackL", "box", {-cw * 0.4f, top + sh.cabinH + 0.05f, (c0 + c1) / 2},
             {0.05f, 0.05f, (c1 - c0) * 0.8f}, kTrim, isStatic);
        part(car, "rackR", "box", {cw * 0.4f, top + sh.cabinH + 0.05f, (c0 + c1) / 2},
             {0.05f, 0.05f, (c1 - c0) * 0.8f}, kTrim, isStatic);
        part(car, "spare", "cylinder", {0, wy + 0.45f, -l / 2 - 0.1f}, {0.62f, 0.2f, 0.62f}, kTyre, isStatic,
             {0, 0, 0, 1}, {90, 0, 0});
        break;
    default:
        break;
    }
}

} // namespace

const std::array<CarSpec, 10>& carSpecs() {
    static const std::array<CarSpec, 10> s{{
        {"hatch",
         CarShape::Hatch,
         0xd9342b,
         1100,
         {1.7f, 0.8f, 3.8f},
         2.45f,
         1.48f,
         0.31f,
         0.22f,
         38,
         4200,
         2400,
         110,
         28},
        {"sedan",
         CarShape::Sedan,
         0x2f6fd0,
         1400,
         {1.8f, 0.8f, 4.5f},
         2.75f,
         1.56f,
         0.33f,
         0.24f,
         35,
         5200,
         2600,
         130,
         32},
        {"coupe",
         CarShape::Coupe,
         0xf5c518,
         1250,
         {1.85f, 0.7f, 4.3f},
         2.6f,
         1.6f,
         0.33f,
         0.18f,
         33,
         7000,
         2800,
         160,
         42},
        {"suv",
         CarShape::Suv,
         0x2e8b57,
         1900,
         {1.95f, 1.0f, 4.7f},
         2.85f,
         1.66f,
         0.38f,
         0.3f,
         34,
         6500,
         3200,
         170,
         30},
        {"pickup",
         CarShape::Pickup,
         0xe67e22,
         2000,
         {1.95f, 0.95f, 5.2f},
         3.2f,
         1.68f,
         0.38f,
         0.3f,
         32,
         6800,
         3400,
         180,
         30},
        {"van",
         CarShape::Van,
         0xe9edf0,
         2200,
         {1.95f, 1.0f, 5.0f},
         3.0f,
         1.7f,
         0.35f,
         0.28f,
         33,
         6000,
         3200,
         185,
         26},
        {"muscle",
         CarShape::Muscle,
         0x6c2a8c,
         1600,
         {1.9f, 0.8f, 4.8f},
         2.9f,
         1.6f,
         0.35f,
         0.22f,
         33,
         8000,
         3000,
         160,
         40},
        {"taxi",
         CarShape::Taxi,
         0xf7c600,
         1450,
         {1.8f, 0.8f, 4.6f},
         2.75f,
         1.56f,
         0.33f,
         0.24f,
         36,
         5200,
         2600,
         130,
         31},
        {"police",
         CarShape::Police,
         0x1d1f24,
         1550,
         {1.85f, 0.8f, 4.8f},
         2.85f,
         1.58f,
         0.34f,
         0.24f,
         35,
         6500,
         2900,
         150,
         36},
        {"supercar",
         CarShape::Super,
         0x8fd12a,
         1350,
         {1.95f, 0.65f, 4.5f},
         2.7f,
         1.68f,
         0.34f,
         0.16f,
         32,
         9000,
         3000,
         190,
         48},
    }};
    return s;
}

const CarSpec& carSpec(int index) {
    if (index < 1 || index > 10)
        throw std::out_of_range("no car " + std::to_string(index) + " (cars are 1 to 10)");
    return carSpecs()[size_t(index - 1)];
}

float wheelDrop(const CarSpec& s) {
    return s.bodySize.y / 2 + s.suspensionRest * 0.5f;
}

float carHeight(const CarSpec& s) {
    Shape sh = shapeOf(s.shape);
    float extra = (s.shape == CarShape::Taxi || s.shape == CarShape::Police) ? 0.2f : 0.0f;
    return s.wheelRadius + sh.bodyTop + sh.cabinH + extra;
}

json playerCarEntry(int index, const std::string& name, Vec3 position, float yaw, bool active) {
    const CarSpec& s = carSpec(index);
    Entry car(name);
    car.position(position).euler({0, yaw, 0}).active(active);
    car.component({{"type", "CarController"},
                   {"mass", s.mass},
                   {"bodySize", toJson(s.bodySize)},
                   {"wheelBase", s.wheelBase},
                   {"trackWidth", s.trackWidth},
                   {"wheelRadius", s.wheelRadius},
                   {"suspensionRest", s.suspensionRest},
                   {"steeringLock", s.steeringLock},
                   {"engineForce", s.engineForce},
                   {"reverseForce", s.reverseForce},
                   {"brakeForce", s.brakeForce},
                   {"maxSpeed", s.maxSpeed},
                   {"steeringWheelControl", true}});
    car.component({{"type", "Rigidbody"}, {"mass", s.mass}});
    car.collider(s.bodySize);
    car.component({{"type", "EngineSound"}, {"clip", "engine_loop"}});

    float wy = -wheelDrop(s);
    bodyParts(car, s, rgb(s.paint), wy, false, true);
    const char* wheels[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 == 0 ? -1.0f : 1.0f) * s.trackWidth / 2;
        float z = (i < 2 ? 1.0f : -1.0f) * s.wheelBase / 2;
        // The wheel object is a plain pivot the car turns and spins; the tyre lies on its side below it.
        Entry wheel(wheels[i]);
        wheel.position({x, wy, z});
        Entry tyre("tyre");
        tyre.euler({0, 0, 90})
            .scale({s.wheelRadius * 2, 0.24f, s.wheelRadius * 2})
            .mesh("cylinder", look(kTyre), false);
        Entry rim("rim");
        rim.euler({0, 0, 90})
            .scale({s.wheelRadius * 1.2f, 0.26f, s.wheelRadius * 1.2f})
            .mesh("cylinder", look(kRim), false);
        wheel.child(tyre).child(rim);
        car.child(wheel);
    }
    float l = s.bodySize.z;
    // The spot's two triggers cover one half of its width. A car standing in it the right way
    // has its right-hand markers in them ("front" at the nose, "back" at the tail); turned
    // round, its left-hand ones ("backwrong" at the nose, "frontwrong" at the tail). Driving in
    // the right way therefore never crosses a wrong-way marker through a trigger. The markers
    // and the triggers are small enough that a car more than 20 degrees off the bay's heading
    // cannot have both in at once, however it stands.
    auto marker = [&](const char* n, float x, float z) {
        Entry m(n);
        m.position({x, 0, z}).collider({0.2f, 0.4f, 0.2f}, {0, 0, 0}, true);
        car.child(m);
    };
    const float side = 0.7f;
    marker("front", side, l / 2 - 0.15f);
    marker("backwrong", -side, l / 2 - 0.15f);
    marker("back", side, -l / 2 + 0.15f);
    marker("frontwrong", -side, -l / 2 + 0.15f);
    return car.get();
}

json parkedCarEntry(const std::string& name, Vec3 ground, float yaw, int model, Color paint,
                    const std::string& tag) {
    const CarSpec& s = carSpec(model);
    Entry car(name);
    car.position(ground).euler({0, yaw, 0});
    if (!tag.empty()) car.tag(tag);
    float h = carHeight(s);
    car.collider({s.bodySize.x, h, s.bodySize.z}, {0, h / 2, 0});
    float wy = s.wheelRadius;
    bodyParts(car, s, paint, wy, true, false);
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 == 0 ? -1.0f : 1.0f) * (s.trackWidth / 2);
        float z = (i < 2 ? 1.0f : -1.0f) * s.wheelBase / 2;
        part(car, "wheel" + std::to_string(i + 1), "cylinder", {x, wy, z},
             {s.wheelRadius * 2, 0.24f, s.wheelRadius * 2}, kTyre, true, {0, 0, 0, 1}, {0, 0, 90});
    }
    return car.get();
}

} // namespace curbside::content

namespace curbside::content {

json displayCarEntry(int index, const std::string& name, const std::string& parentPath, Vec3 ground, float yaw,
                     bool active) {
    const CarSpec& s = carSpec(index);
    Entry car(name);
    car.position(ground).euler({0, yaw, 0}).active(active);
    float wy = s.wheelRadius;
    bodyParts(car, s, rgb(s.paint), wy, false, true);
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 == 0 ? -1.0f : 1.0f) * (s.trackWidth / 2);
        float z = (i < 2 ? 1.0f : -1.0f) * s.wheelBase / 2;
        part(car, "wheel" + std::to_string(i + 1), "cylinder", {x, wy, z},
             {s.wheelRadius * 2, 0.24f, s.wheelRadius * 2}, kTyre, false, {0, 0, 0, 1}, {0, 0, 90});
        part(car, "rim" + std::to_string(i + 1), "cylinder", {x * 1.02f, wy, z},
             {s.wheelRadius * 1.2f, 0.25f, s.wheelRadius * 1.2f}, kRim, false, {0, 0, 0, 1}, {0, 0, 90});
    }
    // Glows at the head and tail lights; the flare control fades them by the camera's side.
    Shape sh = shapeOf(s.shape);
    float ly = wy + sh.bodyTop - 0.14f, w = s.bodySize.x, l = s.bodySize.z;
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + name + "/";
    auto glow = [&](const char* n, float x, float z, Color c, float size) {
        Entry g(n);
        g.position({x, ly, z}).component({{"type", "LensFlare"}, {"brightness", 0}, {"color", toJson(c)}, {"size", size}});
        car.child(g);
    };
    glow("FrontLight1", -w * 0.33f, l / 2 + 0.02f, {1, 0.95f, 0.8f, 1}, 1.6f);
    glow("FrontLight2", w * 0.33f, l / 2 + 0.02f, {1, 0.95f, 0.8f, 1}, 1.6f);
    glow("BackLight1", -w * 0.33f, -l / 2 - 0.02f, {1, 0.15f, 0.1f, 1}, 1.2f);
    glow("BackLight2", w * 0.33f, -l / 2 - 0.02f, {1, 0.15f, 0.1f, 1}, 1.2f);
    car.component({{"type", "CarFlareControl"},
                   {"FrontLight1", path + "FrontLight1"},
                   {"FrontLight2", path + "FrontLight2"},
                   {"BackLight1", path + "BackLight1"},
                   {"BackLight2", path + "BackLight2"}});
    return car.get();
}

} // namespace curbside::content
