#include "game/content/cars.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace curbside::content {

namespace {

using eng::Color;
using eng::Vec3;

const Color kGlass = rgb(0x26323d);
const Color kTrim = rgb(0x2a2c30);
const Color kTyre = rgb(0x1c1d20);
const Color kRim = rgb(0xb8bec6);
const float kSheen = 0.18f; ///< share of its own colour a glossy dark panel gives back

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
    car.child(std::move(e));
}

/// Adds a textured mesh child.
void texturedPart(Entry& car, const std::string& name, const std::string& mesh, Vec3 pos, Vec3 size, Look l,
                  bool isStatic, Vec3 euler = {0, 0, 0}) {
    Entry e(name);
    e.position(pos).euler(euler).scale(size).mesh(mesh, l, isStatic);
    car.child(std::move(e));
}

/// A solid block of the car's collision shape, in the car's frame.
struct SolidBox {
    Vec3 centre, size;
};

/// The body, cabin, glass, lights and trim of a car whose wheel centres sit at height WY in
/// the car's frame. DETAIL adds the smaller parts (player and showroom cars). Returns the
/// boxes that make the car solid, each following the visible parts it covers, so a hit lands
/// where the car is seen: the lower body, the cabin and any high add-on (bed, wing, sign).
std::vector<SolidBox> bodyParts(Entry& car, const CarSpec& s, Color paint, float wy, bool isStatic,
                                bool detail) {
    Shape sh = shapeOf(s.shape);
    float w = s.bodySize.x, l = s.bodySize.z, r = s.wheelRadius;
    float bottom = wy - r * 0.15f;
    float top = wy + sh.bodyTop;
    // The arches clear the tyre by a hand's width; on low cars the wheel tucks under the wing.
    float archTop = std::min(wy + r + 0.07f, top - 0.08f);
    float archHalf = r + 0.08f;
    float axleZ = s.wheelBase / 2;
    Color dark = {paint.r * 0.75f, paint.g * 0.75f, paint.b * 0.75f, 1};
    Color body = s.shape == CarShape::Police ? rgb(0x1d1f24) : paint;
    Color roofColor = s.shape == CarShape::Police ? Color{0.95f, 0.95f, 0.95f, 1} : paint;
    std::vector<SolidBox> solids;
    // Painted panels. The player's and the showroom's cars have a glossy coat that gives back a
    // little of the sky: without it the flanks and the tail, lit only by the ambient while the
    // sun stands above, look a shade darker than the wing tops, and the body falls apart into
    // a bright top and a dark lower block.
    auto painted = [&](const std::string& name, const std::string& mesh, Vec3 pos, Vec3 size, Color c,
                       Vec3 euler = {0, 0, 0}) {
        // Light paint is bright enough in the ambient alone: lifting it too would wash its shape out.
        float k = detail ? kSheen * (1 - (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b)) : 0;
        Color sheen{c.r * k, c.g * k, c.b * k, 1};
        part(car, name, mesh, pos, size, c, isStatic, sheen, euler);
    };

    // The body: a bevelled upper shell the full length, and under it the sill between the
    // wheel arches and the nose and tail below the shell; dark wells show through the arches.
    // Parked cars, seen from a distance, keep plain blocks below the shell.
    const char* lowMesh = detail ? "bevelbox" : "box";
    float shellH = top - archTop + 0.02f;
    painted("body", "bevelbox", {0, top - shellH / 2, 0}, {w - 0.04f, shellH, l - 0.04f}, body);
    float lowH = archTop - bottom + 0.01f, lowY = bottom + lowH / 2;
    float sill0 = -axleZ + archHalf, sill1 = axleZ - archHalf;
    bool fourDoors = s.shape == CarShape::Hatch || s.shape == CarShape::Sedan || s.shape == CarShape::Suv ||
                     s.shape == CarShape::Taxi || s.shape == CarShape::Police || s.shape == CarShape::Van;
    Vec3 sillAt{0, lowY, (sill0 + sill1) / 2}, sillSize{w - 0.06f, lowH, sill1 - sill0};
    if (detail)
        painted("sill", lowMesh, sillAt, sillSize, body);
    else // parked cars draw their door seams on the sill's paint: no more triangles for them
        texturedPart(car, "sill", "box", sillAt, sillSize,
                     look(body, fourDoors ? "car_doors4" : "car_doors2"), isStatic);
    float noseFrom = axleZ + archHalf, noseTo = l / 2 - 0.02f;
    if (noseTo - noseFrom > 0.05f) {
        painted("nose", lowMesh, {0, lowY, (noseFrom + noseTo) / 2}, {w - 0.04f, lowH, noseTo - noseFrom},
                body);
        painted("tail", lowMesh, {0, lowY, -(noseFrom + noseTo) / 2}, {w - 0.04f, lowH, noseTo - noseFrom},
                body);
    }
    // One dark underbody between the wheels shows through the arches.
    part(car, "wells", "box", {0, lowY + 0.02f, 0}, {s.trackWidth - 0.3f, lowH, s.wheelBase + archHalf * 2},
         kTrim, isStatic);
    // Round wheel arches: the body's corners over each wheel, curving from the sill to the
    // wing, where the wheel shows in its arch (on low cars it tucks under the wing instead).
    float archH = archTop - wy;
    if (archH >= r + 0.03f - 0.001f) // tolerant: the hatch's wing sits exactly there
        for (int i = 0; i < 2; ++i)
            painted(i == 0 ? "archF" : "archR", "arch", {0, wy + archH / 2, (i == 0 ? 1 : -1) * axleZ},
                    {archHalf * 2, archH, w - 0.05f}, body, {0, 90, 0});
    // A body lower than its wheels (the supercar's) bulges over each wheel, so no tyre shows
    // through the wing; the bulges are solid too. On the player's and the showroom's cars each
    // is a flattened ellipsoid half sunk into the wing, a little proud of the flank, so the
    // haunch swells round the wheel; parked cars keep blocks.
    std::vector<SolidBox> flares;
    if (wy + r + 0.03f > top) {
        float fy1 = wy + r + 0.05f, len = archHalf * 2 + 0.1f;
        for (int i = 0; i < 4; ++i) {
            float side = i % 2 == 0 ? -1.0f : 1.0f, z = (i < 2 ? 1 : -1) * axleZ;
            std::string name = "flare" + std::to_string(i + 1);
            if (detail) {
                // Centred under the wing top, 0.32 across and reaching 4 cm past the flank, and
                // long, so it swells out of the wing rather than sits on it.
                float half = 0.16f, cx = side * (w / 2 + 0.04f - half), cy = top - 0.05f;
                float rise = fy1 + 0.01f - cy, along = len + 0.4f;
                painted(name, "sphere", {cx, cy, z}, {half * 2, rise * 2, along}, body);
                flares.push_back({{cx, (top + fy1 + 0.01f) / 2, z}, {half * 2, fy1 + 0.01f - top, along}});
            } else {
                float fy0 = top - 0.06f;
                Vec3 c{side * (w / 2 - 0.16f), (fy0 + fy1) / 2, z}, size{0.3f, fy1 - fy0, len};
                painted(name, "box", c, size, body);
                flares.push_back({c, size});
            }
        }
    }
    float bumperTop = bottom + std::min(0.2f, lowH * 0.7f);
    if (detail)
        for (int i = 0; i < 2; ++i) {
            float z = (i == 0 ? 1 : -1) * (l / 2 - 0.04f);
            part(car, i == 0 ? "bumperF" : "bumperB", "bevelbox", {0, (bottom + bumperTop) / 2, z},
                 {w, bumperTop - bottom, 0.14f}, kTrim, isStatic);
        }
    else
        for (int i = 0; i < 2; ++i) // plain blocks on parked cars, within their solid
            part(car, i == 0 ? "bumperF" : "bumperB", "box",
                 {0, (bottom + bumperTop) / 2, (i == 0 ? 1 : -1) * (l / 2 - 0.05f)},
                 {w - 0.02f, bumperTop - bottom, 0.12f}, kTrim, isStatic);
    solids.push_back({{0, (bottom + top) / 2, 0}, {w, top - bottom, l + (detail ? 0.06f : 0.02f)}});
    solids.insert(solids.end(), flares.begin(), flares.end());

    float c0 = -l / 2 + sh.cabinFrom * l, c1 = -l / 2 + sh.cabinTo * l;
    float cw = w * sh.cabinW;
    // The cabin: tapered glass with sloped windscreen and rear window (wedges rise toward
    // their +z face, so the windscreen is turned round) under a painted roof.
    float roofT = 0.07f;
    float gh = sh.cabinH - roofT + 0.01f, gy = top + gh / 2;
    float g0 = c0 + sh.rearScreen, g1 = c1 - sh.screen;
    Look glass = look({1, 1, 1, 1}, "car_glass");
    texturedPart(car, "glass", "taperbox", {0, gy, (g0 + g1) / 2}, {cw, gh, g1 - g0}, glass, isStatic);
    // The screens: on the player's and the showroom's cars a painted frame (its sides are the
    // pillars) under narrower glass lifted a centimetre off the slope; parked cars keep plain glass.
    auto screen = [&](const char* name, float z, float len, bool front) {
        Vec3 euler{0, front ? 180.0f : 0.0f, 0};
        if (!detail) {
            texturedPart(car, name, "taperwedge", {0, gy, z}, {cw, gh, len}, glass, isStatic, euler);
            return;
        }
        painted(std::string(name) + "Frame", "taperwedge", {0, gy, z}, {cw, gh, len}, roofColor, euler);
        float n = std::sqrt(len * len + gh * gh);
        Vec3 lift{0, len / n * 0.012f, (front ? 1 : -1) * gh / n * 0.012f};
        texturedPart(car, name, "taperwedge", Vec3{0, gy, z} + lift, {cw - 0.13f, gh, len}, glass, isStatic,
                     euler);
    };
    screen("windscreen", c1 - sh.screen / 2, sh.screen, true);
    if (sh.rearScreen > 0) screen("rearWindow", c0 + sh.rearScreen / 2, sh.rearScreen, false);
    // Pillars between the side windows: slices of the cabin's tapered shape a hair wider than
    // the glass, so they follow its lean. Four-door cars have a middle pillar, and one stands at
    // each end of the side glass.
    // A side window too short for them (the supercar's) keeps its glass.
    std::vector<std::pair<const char*, float>> pillars;
    if (g1 - g0 > 0.6f) pillars = {{"pillarA", g1 - 0.04f}, {"pillarC", g0 + 0.06f}};
    if (fourDoors) pillars.push_back({"pillarB", g0 + (g1 - g0) * 0.52f});
    for (auto [name, z] : pillars)
        painted(name, "taperbox", {0, gy, z}, {cw + 0.02f, gh, name[6] == 'C' ? 0.12f : 0.08f}, roofColor);
    // The doors: their seams and handles. Each is one thin block right through the car, a few
    // millimetres proud of both flanks, so one part draws the line on both sides.
    if (detail) {
        float zFront = std::min(c1 - sh.screen * 0.3f, axleZ - archHalf - 0.04f);
        float zRear = std::max(fourDoors ? g0 + 0.02f : zFront - 1.25f, -axleZ + archHalf + 0.04f);
        float across = s.shape == CarShape::Police ? w + 0.012f : w - 0.034f;
        float y0 = bottom + 0.06f, y1 = top - 0.04f;
        Color seam{body.r * 0.3f, body.g * 0.3f, body.b * 0.3f, 1};
        std::vector<float> seams{zFront, zRear};
        if (fourDoors) seams.push_back((zFront + zRear) / 2);
        for (size_t i = 0; i < seams.size(); ++i)
            part(car, "doorSeam" + std::to_string(i + 1), "box", {0, (y0 + y1) / 2, seams[i]},
                 {across, y1 - y0, 0.014f}, seam, isStatic);
        // A handle just ahead of each door's rear edge, at the top of the door.
        std::vector<float> rears{fourDoors ? (zFront + zRear) / 2 : zRear};
        if (fourDoors) rears.push_back(zRear);
        for (size_t i = 0; i < rears.size(); ++i)
            part(car, "doorHandle" + std::to_string(i + 1), "box", {0, y1 - 0.07f, rears[i] + 0.2f},
                 {across + 0.01f, 0.035f, 0.16f}, kTrim, isStatic);
    }
    float roofW = cw * 0.8f + 0.04f;
    float r0 = std::max(c0, g0 - 0.04f), r1 = std::min(c1, g1 + 0.04f);
    painted("roof", "bevelbox", {0, top + sh.cabinH - roofT / 2, (r0 + r1) / 2}, {roofW, roofT, r1 - r0},
            roofColor);
    // Solid to the roof under the roof, to the glass's upper edge over the screens.
    solids.push_back({{0, top + sh.cabinH / 2, (r0 + r1) / 2}, {cw, sh.cabinH, r1 - r0}});
    for (auto [a, b] : {std::pair{c0, r0}, std::pair{r1, c1}})
        if (b - a > 0.02f) solids.push_back({{0, top + gh / 2, (a + b) / 2}, {cw, gh, b - a}});

    // Lamps: headlights at the nose (+z), tail lights at the back; the lamp parts glow.
    float ly = top - 0.14f;
    for (int side = -1; side <= 1; side += 2) {
        const char* sideName = side < 0 ? "L" : "R";
        part(car, std::string("headlight") + sideName, lowMesh, {side * w * 0.33f, ly, l / 2 - 0.05f},
             {w * 0.22f, 0.12f, 0.08f}, rgb(0xfff6d8), isStatic, {0.75f, 0.72f, 0.62f, 1});
        // A pickup's tail lamps stand tall at the corners, up the sides of its tailgate.
        bool pickup = s.shape == CarShape::Pickup;
        if (detail)
            part(car, std::string("taillight") + sideName, lowMesh,
                 pickup ? Vec3{side * (w / 2 - 0.1f), top + 0.02f, -l / 2 + 0.07f}
                        : Vec3{side * w * 0.34f, ly, -l / 2 + 0.05f},
                 pickup ? Vec3{0.14f, 0.4f, 0.08f} : Vec3{w * 0.24f, 0.11f, 0.08f}, rgb(0xc0221c), isStatic,
                 {0.45f, 0.03f, 0.03f, 1});
    }
    // Parked cars keep one lamp bar across the tail.
    if (!detail) {
        part(car, "taillights", "box", {0, ly, -l / 2 + 0.05f}, {w * 0.86f, 0.1f, 0.08f}, rgb(0xc0221c),
             isStatic, {0.45f, 0.03f, 0.03f, 1});
        return solids;
    }
    part(car, "reverseL", "box", {-w * 0.13f, ly, -l / 2 + 0.05f}, {w * 0.08f, 0.07f, 0.075f}, rgb(0xd8d8d8),
         isStatic);
    part(car, "reverseR", "box", {w * 0.13f, ly, -l / 2 + 0.05f}, {w * 0.08f, 0.07f, 0.075f}, rgb(0xd8d8d8),
         isStatic);
    part(car, "grille", "box", {0, ly - 0.02f, l / 2 - 0.045f}, {w * 0.36f, 0.12f, 0.04f}, kTrim, isStatic);
    Look plate = look({1, 1, 1, 1}, "car_plate");
    float plateY = bumperTop + 0.07f < top - 0.05f ? bumperTop + 0.07f : (bottom + bumperTop) / 2;
    texturedPart(car, "plateF", "box", {0, plateY, l / 2 + 0.035f}, {0.52f, 0.12f, 0.02f}, plate, isStatic,
                 {0, 180, 0});
    texturedPart(car, "plateB", "box", {0, plateY, -l / 2 - 0.035f}, {0.52f, 0.12f, 0.02f}, plate, isStatic);
    // Mirrors stand off the doors just ahead of the windscreen's foot, no wider than the wings.
    float mirrorOut = std::min(cw / 2 + 0.13f, w / 2 + 0.04f);
    for (int side = -1; side <= 1; side += 2) {
        const char* n = side < 0 ? "mirrorL" : "mirrorR";
        painted(n, "bevelbox", {side * (mirrorOut - 0.07f), top + 0.1f, c1 - sh.screen * 0.6f},
                {0.14f, 0.1f, 0.1f}, body);
    }
    switch (s.shape) {
    case CarShape::Pickup: {
        float b0 = -l / 2 + 0.08f, b1 = c0 - 0.05f, bh = 0.32f;
        part(car, "bedL", "bevelbox", {-w / 2 + 0.06f, top + bh / 2, (b0 + b1) / 2}, {0.1f, bh, b1 - b0},
             paint, isStatic);
        part(car, "bedR", "bevelbox", {w / 2 - 0.06f, top + bh / 2, (b0 + b1) / 2}, {0.1f, bh, b1 - b0},
             paint, isStatic);
        part(car, "tailgate", "bevelbox", {0, top + bh / 2, b0}, {w - 0.04f, bh, 0.08f}, paint, isStatic);
        part(car, "bedFloor", "box", {0, top + 0.01f, (b0 + b1) / 2}, {w - 0.2f, 0.02f, b1 - b0 - 0.1f},
             kTrim, isStatic);
        // Dark caps along the bed rails and the tailgate's top, and the tailgate's handle.
        part(car, "railL", "box", {-w / 2 + 0.06f, top + bh + 0.012f, (b0 + b1) / 2},
             {0.11f, 0.025f, b1 - b0}, kTrim, isStatic);
        part(car, "railR", "box", {w / 2 - 0.06f, top + bh + 0.012f, (b0 + b1) / 2}, {0.11f, 0.025f, b1 - b0},
             kTrim, isStatic);
        part(car, "gateCap", "box", {0, top + bh + 0.012f, b0}, {w - 0.04f, 0.025f, 0.09f}, kTrim, isStatic);
        part(car, "gateHandle", "box", {0, top + bh - 0.07f, b0 - 0.045f}, {0.3f, 0.06f, 0.02f}, kTrim,
             isStatic);
        part(car, "gatePanel", "bevelbox", {0, top + bh * 0.42f, b0 - 0.035f}, {w * 0.62f, bh * 0.5f, 0.02f},
             Color{paint.r * 0.88f, paint.g * 0.88f, paint.b * 0.88f, 1}, isStatic);
        solids.push_back({{0, top + bh / 2, (b0 - 0.04f + b1) / 2}, {w - 0.02f, bh, b1 - b0 + 0.04f}});
        break;
    }
    case CarShape::Muscle:
        part(car, "stripeL", "box", {-0.16f, top + 0.005f, 0}, {0.14f, 0.02f, l - 0.2f}, rgb(0xf4f4f4),
             isStatic);
        part(car, "stripeR", "box", {0.16f, top + 0.005f, 0}, {0.14f, 0.02f, l - 0.2f}, rgb(0xf4f4f4),
             isStatic);
        part(car, "spoiler", "bevelbox", {0, top + 0.12f, -l / 2 + 0.2f}, {w * 0.9f, 0.05f, 0.25f}, dark,
             isStatic);
        part(car, "spoilerL", "box", {-w * 0.3f, top + 0.05f, -l / 2 + 0.2f}, {0.04f, 0.1f, 0.1f}, kTrim,
             isStatic);
        part(car, "spoilerR", "box", {w * 0.3f, top + 0.05f, -l / 2 + 0.2f}, {0.04f, 0.1f, 0.1f}, kTrim,
             isStatic);
        part(car, "scoop", "bevelbox", {0, top + 0.06f, l * 0.25f}, {0.5f, 0.12f, 0.6f}, kTrim, isStatic);
        solids.push_back({{0, top + 0.0725f, -l / 2 + 0.2f}, {w * 0.9f, 0.145f, 0.25f}});
        solids.push_back({{0, top + 0.06f, l * 0.25f}, {0.5f, 0.12f, 0.6f}});
        break;
    case CarShape::Taxi:
        part(car, "taxiSign", "bevelbox", {0, top + sh.cabinH + 0.09f, (c0 + c1) / 2}, {0.7f, 0.18f, 0.3f},
             rgb(0xfff3b0), isStatic, {0.5f, 0.45f, 0.2f, 1});
        part(car, "checker", "box", {0, top - 0.08f, 0}, {w + 0.01f, 0.08f, l * 0.5f}, rgb(0x202020),
             isStatic);
        solids.push_back({{0, top + sh.cabinH + 0.09f, (c0 + c1) / 2}, {0.7f, 0.18f, 0.3f}});
        break;
    case CarShape::Police:
        part(car, "doors", "box", {0, bottom + (top - bottom) * 0.55f, (c0 + c1) / 2},
             {w - 0.02f, (top - bottom) * 0.55f, (c1 - c0) * 0.9f}, rgb(0xf2f2f2), isStatic);
        part(car, "lightRed", "bevelbox", {-0.25f, top + sh.cabinH + 0.06f, (c0 + c1) / 2},
             {0.45f, 0.12f, 0.22f}, rgb(0xff3030), isStatic, {0.8f, 0.05f, 0.05f, 1});
        part(car, "lightBlue", "bevelbox", {0.25f, top + sh.cabinH + 0.06f, (c0 + c1) / 2},
             {0.45f, 0.12f, 0.22f}, rgb(0x3070ff), isStatic, {0.05f, 0.2f, 0.9f, 1});
        solids.push_back({{0, top + sh.cabinH + 0.06f, (c0 + c1) / 2}, {0.95f, 0.12f, 0.22f}});
        break;
    case CarShape::Super:
        part(car, "wingL", "box", {-w * 0.35f, top + 0.18f, -l / 2 + 0.22f}, {0.06f, 0.3f, 0.12f}, kTrim,
             isStatic);
        part(car, "wingR", "box", {w * 0.35f, top + 0.18f, -l / 2 + 0.22f}, {0.06f, 0.3f, 0.12f}, kTrim,
             isStatic);
        part(car, "wing", "bevelbox", {0, top + 0.34f, -l / 2 + 0.22f}, {w, 0.05f, 0.36f}, dark, isStatic);
        part(car, "intakeL", "box", {-w / 2 + 0.01f, wy + 0.2f, -0.4f}, {0.04f, 0.22f, 0.8f}, kTrim,
             isStatic);
        part(car, "intakeR", "box", {w / 2 - 0.01f, wy + 0.2f, -0.4f}, {0.04f, 0.22f, 0.8f}, kTrim, isStatic);
        solids.push_back({{0, top + 0.1825f, -l / 2 + 0.22f}, {w, 0.365f, 0.36f}});
        break;
    case CarShape::Suv:
        part(car, "rackL", "box", {-cw * 0.35f, top + sh.cabinH + 0.025f, (c0 + c1) / 2},
             {0.05f, 0.05f, (c1 - c0) * 0.8f}, kTrim, isStatic);
        part(car, "rackR", "box", {cw * 0.35f, top + sh.cabinH + 0.025f, (c0 + c1) / 2},
             {0.05f, 0.05f, (c1 - c0) * 0.8f}, kTrim, isStatic);
        part(car, "spare", "cylinder", {0, wy + 0.45f, -l / 2 - 0.02f}, {0.62f, 0.16f, 0.62f}, kTyre,
             isStatic, {0, 0, 0, 1}, {90, 0, 0});
        solids.push_back(
            {{0, top + sh.cabinH + 0.025f, (c0 + c1) / 2}, {cw * 0.75f, 0.05f, (c1 - c0) * 0.8f}});
        solids.push_back({{0, wy + 0.45f, -l / 2 - 0.02f}, {0.62f, 0.62f, 0.16f}});
        break;
    default:
        break;
    }
    return solids;
}

/// A wheel on its pivot WHEEL (its centre): tyre, rim, hub and two spokes, so its roll shows.
void wheelParts(Entry& wheel, const CarSpec& s, bool isStatic) {
    float r = s.wheelRadius;
    Entry tyre("tyre");
    tyre.euler({0, 0, 90}).scale({r * 2, 0.24f, r * 2}).mesh("cylinder", look(kTyre), isStatic);
    Entry rim("rim");
    rim.euler({0, 0, 90}).scale({r * 1.3f, 0.25f, r * 1.3f}).mesh("cylinder", look(kRim), isStatic);
    Entry hub("hub");
    hub.euler({0, 0, 90}).scale({r * 0.38f, 0.265f, r * 0.38f}).mesh("cylinder", look(kTrim), isStatic);
    Entry spoke1("spoke1");
    spoke1.scale({0.258f, 0.06f, r * 1.2f}).mesh("box", look(rgb(0x8a9098)), isStatic);
    Entry spoke2("spoke2");
    spoke2.scale({0.258f, r * 1.2f, 0.06f}).mesh("box", look(rgb(0x8a9098)), isStatic);
    wheel.child(std::move(tyre))
        .child(std::move(rim))
        .child(std::move(hub))
        .child(std::move(spoke1))
        .child(std::move(spoke2));
}

/// The car's four wheels as pivots at their rest places (wheel centres at height WY).
void wheels(Entry& car, const CarSpec& s, float wy, bool isStatic) {
    const char* names[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 == 0 ? -1.0f : 1.0f) * s.trackWidth / 2;
        float z = (i < 2 ? 1.0f : -1.0f) * s.wheelBase / 2;
        Entry wheel(names[i]);
        wheel.position({x, wy, z});
        wheelParts(wheel, s, isStatic);
        car.child(std::move(wheel));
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
                   {"steeringWheelControl", true},
                   {"bodyFromColliders", true}});
    car.component({{"type", "Rigidbody"}, {"mass", s.mass}});
    car.component({{"type", "EngineSound"}, {"clip", "engine_loop"}});
    float wy = -wheelDrop(s);
    // The headlight pool lies on the road from just behind the nose (the body hides its start)
    // to 8 m ahead, a few centimetres over the road paint.
    const float poolAcross = 3.8f, poolAlong = 8.5f;
    Vec3 poolAt{0, wy - s.wheelRadius + 0.06f, s.bodySize.z / 2 - 0.2f + poolAlong / 2};
    car.component({{"type", "CarLights"},
                   {"poolOffset", toJson(poolAt)},
                   {"poolSize", toJson(eng::Vec2{poolAcross, poolAlong})}});

    std::vector<SolidBox> solids = bodyParts(car, s, rgb(s.paint), wy, false, true);
    // The first block is the chassis on the car itself; the others ride on children.
    car.collider(solids[0].size, solids[0].centre);
    for (size_t i = 1; i < solids.size(); ++i) {
        Entry shape("solid" + std::to_string(i));
        shape.position(solids[i].centre).collider(solids[i].size);
        car.child(std::move(shape));
    }
    wheels(car, s, wy, false);
    // The hit effects: a glowing shell the size of the struck obstacle, a dust puff, a short
    // flash of light and a burst of sparks.
    Look flashLook = look({1, 1, 1, 0.5f});
    flashLook.emission = {0.9f, 0.9f, 0.85f, 1};
    flashLook.transparent = true;
    flashLook.castShadows = false;
    Entry flash("HitFlash");
    flash.active(false).mesh("box", flashLook, false);
    Look dust = look(rgb(0xd8d2c4, 0.6f));
    dust.transparent = true;
    dust.castShadows = false;
    Entry puff("HitPuff");
    puff.active(false);
    const Vec3 blobs[3] = {{0, 0, 0}, {0.28f, -0.08f, 0.1f}, {-0.22f, -0.1f, -0.12f}};
    for (int i = 0; i < 3; ++i) {
        Entry blob("dust" + std::to_string(i + 1));
        float k = i == 0 ? 1.0f : 0.65f;
        blob.position(blobs[i]).scale({k, k * 0.8f, k}).mesh("sphere", dust, false);
        puff.child(std::move(blob));
    }
    // A warm white burst of light at the point struck, so a hit shows from the chase camera.
    Entry spark("HitSpark");
    spark.active(false).component(
        {{"type", "LensFlare"}, {"brightness", 0}, {"color", toJson(Color{1, 0.86f, 0.6f, 1})}, {"size", 3}});
    // The burst: hot streaks and a few dark chips thrown off the point struck.
    Entry burst("HitSparks");
    burst.active(false);
    Look hot = look({1, 0.55f, 0.15f, 1});
    hot.emission = {0.4f, 0.22f, 0, 1};
    hot.unlit = true;
    hot.castShadows = false;
    Look chipLook = look(rgb(0x3a3d42));
    chipLook.castShadows = false;
    for (int i = 0; i < 8; ++i) {
        Entry piece("spark" + std::to_string(i + 1));
        piece.scale({0.04f, 0.04f, 0.3f}).mesh("box", hot, false);
        burst.child(std::move(piece));
    }
    for (int i = 0; i < 3; ++i) {
        Entry piece("chip" + std::to_string(i + 1));
        piece.scale({0.09f, 0.02f, 0.07f}).mesh("box", chipLook, false);
        burst.child(std::move(piece));
    }
    car.child(std::move(flash)).child(std::move(puff)).child(std::move(spark)).child(std::move(burst));
    car.component({{"type", "HitFeedback"}});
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
        car.child(std::move(m));
    };
    const float side = 0.7f;
    marker("front", side, l / 2 - 0.15f);
    marker("backwrong", -side, l / 2 - 0.15f);
    marker("back", side, -l / 2 + 0.15f);
    marker("frontwrong", -side, -l / 2 + 0.15f);
    return std::move(car).get();
}

json parkedCarEntry(const std::string& name, Vec3 ground, float yaw, int model, Color paint,
                    const std::string& tag) {
    const CarSpec& s = carSpec(model);
    Entry car(name);
    car.position(ground).euler({0, yaw, 0});
    if (!tag.empty()) car.tag(tag);
    float wy = s.wheelRadius;
    std::vector<SolidBox> solids = bodyParts(car, s, paint, wy, true, false);
    // A parked car stands on its wheels: every block reaches down to the road (the blocks
    // overlap, so the car's outline is the same), and nothing rolls under it.
    for (SolidBox& b : solids) {
        float blockTop = b.centre.y + b.size.y / 2;
        b = {{b.centre.x, blockTop / 2, b.centre.z}, {b.size.x, blockTop, b.size.z}};
    }
    car.collider(solids[0].size, solids[0].centre);
    for (size_t i = 1; i < solids.size(); ++i) {
        Entry shape("solid" + std::to_string(i));
        shape.position(solids[i].centre).collider(solids[i].size);
        if (!tag.empty()) shape.tag(tag);
        car.child(std::move(shape));
    }
    // Each axle's two tyres are one cylinder through the car, and so are its two rims (their
    // ends show, the middles hide under the body): rims for no more triangles than four tyres.
    for (int i = 0; i < 2; ++i) {
        float z = (i == 0 ? 1.0f : -1.0f) * s.wheelBase / 2, r = s.wheelRadius;
        std::string n = i == 0 ? "F" : "R";
        part(car, "tyres" + n, "cylinder", {0, wy, z}, {r * 2, s.trackWidth + 0.24f, r * 2}, kTyre, true,
             {0, 0, 0, 1}, {0, 0, 90});
        part(car, "rims" + n, "cylinder", {0, wy, z}, {r * 1.3f, s.trackWidth + 0.25f, r * 1.3f}, kRim, true,
             {0, 0, 0, 1}, {0, 0, 90});
    }
    return std::move(car).get();
}

} // namespace curbside::content

namespace curbside::content {

json displayCarEntry(int index, const std::string& name, const std::string& parentPath, Vec3 ground,
                     float yaw, bool active) {
    const CarSpec& s = carSpec(index);
    Entry car(name);
    car.position(ground).euler({0, yaw, 0}).active(active);
    float wy = s.wheelRadius;
    bodyParts(car, s, rgb(s.paint), wy, false, true);
    wheels(car, s, wy, false);
    // Glows at the head and tail lights; the flare control fades them by the camera's side.
    Shape sh = shapeOf(s.shape);
    float ly = wy + sh.bodyTop - 0.14f, w = s.bodySize.x, l = s.bodySize.z;
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + name + "/";
    auto glow = [&](const char* n, float x, float z, Color c, float size) {
        Entry g(n);
        g.position({x, ly, z})
            .component({{"type", "LensFlare"}, {"brightness", 0}, {"color", toJson(c)}, {"size", size}});
        car.child(std::move(g));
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
    return std::move(car).get();
}

} // namespace curbside::content
