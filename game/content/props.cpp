/*
 * Each public function builds one prop as a small tree of entries and returns its JSON. root()
 * makes the parent at the ground point, the single collider goes on that parent, and piece() hangs
 * the visuals below it in local coordinates, with y = 0 at the ground. Visuals carry no collider,
 * so a change of size usually has to be made in both places. A child is moved into its parent, so
 * it must be complete before it is attached, and get() comes last because it consumes the entry.
 */
#include "game/content/props.h"

#include <algorithm>

namespace curbside::content {

namespace {

using eng::Color;
using eng::Vec3;

// An empty tag adds no tag at all, so the caller decides whether the prop counts as an obstacle.
Entry root(const std::string& name, Vec3 ground, float yaw, const std::string& tag) {
    Entry e(name);
    e.position(ground).euler({0, yaw, 0});
    if (!tag.empty()) e.tag(tag);
    return e;
}

// pos is the centre of the piece, not its foot: a part standing on the ground has y at half its
// height, as the planter's 0.6 tub does at 0.3. isStatic must be false for anything under a
// Rigidbody.
void piece(Entry& parent, const std::string& name, const std::string& mesh, Vec3 pos, Vec3 size,
           const Look& l, Vec3 euler = {0, 0, 0}, bool isStatic = true) {
    Entry e(name);
    e.position(pos).euler(euler).scale(size).mesh(mesh, l, isStatic);
    parent.child(std::move(e));
}

/// A piece of something that moves (its visuals follow its body).
void movingPiece(Entry& parent, const std::string& name, const std::string& mesh, Vec3 pos, Vec3 size,
                 const Look& l) {
    piece(parent, name, mesh, pos, size, l, {0, 0, 0}, false);
}

/// The collider height of a road block: no car clears it.
constexpr float kRoadBlockWall = 2.5f;

Look glow(Color c, Color emission) {
    Look l = look(c);
    l.emission = emission;
    return l;
}

} // namespace

json coneEntry(const std::string& name, Vec3 ground, const std::string& tag) {
    Entry e = root(name, ground, 0, tag);
    // The centre is raised by half the height, so the bottom of the box lies on the ground point.
    // The other props place their colliders the same way.
    e.collider({0.42f, 0.75f, 0.42f}, {0, 0.375f, 0});
    // Light and bottom-heavy, so it slides and tips over rather than stopping a car.
    e.component({{"type", "Rigidbody"}, {"mass", kConeMass}, {"centerOfMass", toJson(Vec3{0, 0.22f, 0})}});
    Color orange = rgb(0xf26a1b);
    movingPiece(e, "base", "box", {0, 0.02f, 0}, {0.44f, 0.04f, 0.44f}, look(rgb(0xc4501a)));
    // The stacked cylinders overlap slightly so that no gap shows: this one spans 0.04 to 0.36,
    // the band 0.35 to 0.49 and the tip 0.48 to 0.74.
    movingPiece(e, "lower", "cylinder", {0, 0.2f, 0}, {0.3f, 0.32f, 0.3f}, look(orange));
    movingPiece(e, "band", "cylinder", {0, 0.42f, 0}, {0.23f, 0.14f, 0.23f},
                glow(rgb(0xf4f4f0), {0.1f, 0.1f, 0.1f, 1}));
    movingPiece(e, "tip", "cylinder", {0, 0.61f, 0}, {0.15f, 0.26f, 0.15f}, look(orange));
    return std::move(e).get();
}

json barrierEntry(const std::string& name, Vec3 ground, float yaw, float length, const std::string& tag) {
    Entry e = root(name, ground, yaw, tag);
    e.collider({length, 1.05f, 0.45f}, {0, 0.525f, 0});
    Look metal = look(rgb(0x8c9399));
    // The legs stand 0.15 in from each end, at -1.35 and 1.35 for a length of 3. A length under
    // 0.3 would make them swap sides.
    for (float x : {-length / 2 + 0.15f, length / 2 - 0.15f}) {
        piece(e, "leg", "box", {x, 0.5f, 0}, {0.08f, 1.0f, 0.08f}, metal);
        piece(e, "foot", "box", {x, 0.03f, 0}, {0.12f, 0.06f, 0.45f}, metal);
    }
    // The stripe repeat follows the length, so stripes keep their width on a barrier of any size:
    // a length of 3 gives 2 repeats.
    piece(e, "board", "box", {0, 0.82f, 0}, {length, 0.25f, 0.05f},
          look(rgb(0xffffff), "barrier_stripes", {length / 1.5f, 1}));
    piece(e, "boardLow", "box", {0, 0.45f, 0}, {length * 0.96f, 0.18f, 0.05f},
          look(rgb(0xffffff), "barrier_stripes", {length / 1.5f, 1}));
    // Uses the same x as the first leg, so the lamp sits on top of it; change both together.
    piece(e, "lamp", "box", {-length / 2 + 0.15f, 1.03f, 0}, {0.12f, 0.08f, 0.08f},
          glow(rgb(0xffa726), {0.6f, 0.3f, 0.02f, 1}));
    return std::move(e).get();
}

json bollardEntry(const std::string& name, Vec3 ground, const std::string& tag) {
    Entry e = root(name, ground, 0, tag);
    e.collider({0.26f, 0.9f, 0.26f}, {0, 0.45f, 0});
    piece(e, "post", "cylinder", {0, 0.45f, 0}, {0.2f, 0.9f, 0.2f}, look(rgb(0x3a3f45)));
    // Slightly wider than the post, 0.21 against 0.2, so the band's surface lies outside the
    // post's and the two do not flicker.
    piece(e, "band", "cylinder", {0, 0.74f, 0}, {0.21f, 0.08f, 0.21f},
          glow(rgb(0xf2f2f2), {0.12f, 0.12f, 0.12f, 1}));
    piece(e, "cap", "cylinder", {0, 0.92f, 0}, {0.16f, 0.04f, 0.16f}, look(rgb(0x2d3136)));
    return std::move(e).get();
}

json planterEntry(const std::string& name, Vec3 ground, float size, const std::string& tag) {
    Entry e = root(name, ground, 0, tag);
    e.collider({size, 0.6f, size}, {0, 0.3f, 0});
    piece(e, "tub", "box", {0, 0.3f, 0}, {size, 0.6f, size}, look(rgb(0xb5b0a8), "wall", {size / 2, 0.3f}));
    // Centred on the tub's rim, so half of the slab's thickness shows above it.
    piece(e, "soil", "box", {0, 0.6f, 0}, {size * 0.86f, 0.04f, size * 0.86f}, look(rgb(0x4a3526)));
    // The shrub's bottom is sunk into the tub by 0.05 of size, so it never appears to float. For
    // size 2 it spans 0.5 to 1.9, while the collider ends at 0.6.
    piece(e, "shrub", "sphere", {0, 0.6f + size * 0.3f, 0}, {size * 0.85f, size * 0.7f, size * 0.85f},
          look(rgb(0xffffff), "foliage"));
    return std::move(e).get();
}

json roadBlockEntry(const std::string& name, Vec3 ground, float yaw, float length, const std::string& tag) {
    Entry e = root(name, ground, yaw, tag);
    // The visible block ends at 0.8; above that the collider goes on as an unseen wall. Its centre
    // has to stay at half of kRoadBlockWall to keep the bottom on the ground.
    e.collider({length, kRoadBlockWall, 0.6f}, {0, kRoadBlockWall / 2, 0});
    piece(e, "base", "box", {0, 0.15f, 0}, {length, 0.3f, 0.6f},
          look(rgb(0xc9c5bd), "wall", {length / 2, 0.2f}));
    piece(e, "top", "box", {0, 0.55f, 0}, {length, 0.5f, 0.3f},
          look(rgb(0xffffff), "barrier_stripes", {length / 1.2f, 1}));
    return std::move(e).get();
}

json lampEntry(const std::string& name, Vec3 ground, float yaw, bool lit) {
    Entry e = root(name, ground, yaw, kObstacleTag);
    // Covers the pole only, so the arm and head overhead do not collide.
    e.collider({0.25f, 5.0f, 0.25f}, {0, 2.5f, 0});
    Look pole = look(rgb(0x3b4046));
    piece(e, "pole", "cylinder", {0, 2.6f, 0}, {0.16f, 5.2f, 0.16f}, pole);
    // The arm spans z from -0.05 to 1.45, so it starts inside the pole and ends over the head at
    // 1.4.
    piece(e, "arm", "box", {0, 5.1f, 0.7f}, {0.08f, 0.08f, 1.5f}, pole);
    // An unlit lamp keeps a faint emission, so its head still stands out a little in the dark.
    Color emission = lit ? Color{1.0f, 0.85f, 0.55f, 1} : Color{0.15f, 0.14f, 0.12f, 1};
    // Built by hand rather than with piece(), because the flare component must be added before the
    // head is moved into the parent.
    Entry head("head");
    head.position({0, 5.0f, 1.4f})
        .scale({0.32f, 0.14f, 0.55f})
        .mesh("box", glow(rgb(0xfff2d0), emission), true);
    if (lit)
        head.component({{"type", "LensFlare"},
                        {"brightness", 0.8},
                        {"color", toJson(Color{1, 0.82f, 0.55f, 1})},
                        {"size", 2.2}});
    e.child(std::move(head));
    return std::move(e).get();
}

json parkLampEntry(const std::string& name, Vec3 ground, float yaw) {
    Entry e = root(name, ground, yaw, kObstacleTag);
    e.collider({0.25f, 4.8f, 0.25f}, {0, 2.4f, 0});
    Look pole = look(rgb(0x3b4046));
    piece(e, "pole", "cylinder", {0, 2.3f, 0}, {0.14f, 4.6f, 0.14f}, pole);
    // Overlaps the top of the pole, which ends at 4.6. The cap itself ends at 4.67, below the
    // collider's top at 4.8.
    piece(e, "cap", "box", {0, 4.62f, 0}, {0.3f, 0.1f, 0.3f}, pole);
    Entry head("head");
    head.position({0, 4.5f, 0.02f})
        .euler({25, 0, 0})
        .scale({0.34f, 0.12f, 0.3f})
        .mesh("box", glow(rgb(0xfff2d0), {1.0f, 0.88f, 0.6f, 1}), true)
        .component({{"type", "LensFlare"},
                    {"brightness", 0.8},
                    {"color", toJson(Color{1, 0.85f, 0.6f, 1})},
                    {"size", 2.0}});
    e.child(std::move(head));
    return std::move(e).get();
}

json treeEntry(const std::string& name, Vec3 ground, float height, bool dark) {
    Entry e = root(name, ground, 0, kObstacleTag);
    // Only a narrow column up to half the height is solid; the crown can be passed through.
    e.collider({0.35f, height * 0.5f, 0.35f}, {0, height * 0.25f, 0});
    float trunkH = height * 0.5f;
    // A bevelled post rather than a round one: at a trunk's thickness its eight sides read as
    // round, and it costs about half the triangles (the city has many trees). Its bevelled foot
    // is sunk below the pavement and its top is inside the crown.
    float sunk = 0.1f * trunkH / 0.8f;
    // Dividing by 0.8 makes sunk exactly a tenth of the finished post. For a height of 8, trunkH
    // is 4, sunk 0.5 and postH 5, so the post centred at 2 spans -0.5 to 4.5.
    float postH = trunkH + 2 * sunk;
    piece(e, "trunk", "bevelbox", {0, trunkH / 2, 0}, {0.26f, postH, 0.26f}, look(rgb(0xffffff), "bark"));
    std::string leaves = dark ? "foliage_dark" : "foliage";
    float crown = height * 0.6f;
    // For a height of 8 the crown spans about 3.76 to 8.08, which hides the post's top at 4.5 and
    // brings the whole tree to roughly the height asked for.
    piece(e, "crown", "sphere", {0, trunkH + crown * 0.4f, 0}, {crown, crown * 0.9f, crown},
          look(rgb(0xffffff), leaves));
    return std::move(e).get();
}

json benchEntry(const std::string& name, Vec3 ground, float yaw) {
    Entry e = root(name, ground, yaw, kObstacleTag);
    e.collider({1.8f, 0.9f, 0.6f}, {0, 0.45f, 0});
    Look wood = look(rgb(0x9a6a3e));
    piece(e, "seat", "box", {0, 0.45f, 0}, {1.8f, 0.06f, 0.45f}, wood);
    // The back rest is on the -z side, so the sitter looks along +z, which yaw then turns.
    piece(e, "back", "box", {0, 0.75f, -0.22f}, {1.8f, 0.3f, 0.05f}, wood);
    // Ends at 0.42, exactly the underside of the seat.
    piece(e, "frame", "box", {0, 0.21f, 0}, {1.5f, 0.42f, 0.3f}, look(rgb(0x30343a)));
    return std::move(e).get();
}

json busStopEntry(const std::string& name, Vec3 ground, float yaw) {
    Entry e = root(name, ground, yaw, kObstacleTag);
    // One box fills the whole shelter, the open space under the roof included, so nothing can
    // drive in.
    e.collider({3.6f, 2.6f, 1.5f}, {0, 1.3f, -0.2f});
    Look frame = look(rgb(0x39424c));
    // Shared by both panes: they blend with what is behind them and throw no shadow.
    Look glass = look(Color{0.75f, 0.88f, 0.95f, 0.35f});
    glass.transparent = true;
    glass.castShadows = false;
    piece(e, "roof", "box", {0, 2.55f, -0.2f}, {3.8f, 0.1f, 1.7f}, frame);
    piece(e, "postL", "box", {-1.8f, 1.25f, -0.85f}, {0.08f, 2.5f, 0.08f}, frame);
    piece(e, "postR", "box", {1.8f, 1.25f, -0.85f}, {0.08f, 2.5f, 0.08f}, frame);
    piece(e, "backGlass", "box", {0, 1.3f, -0.85f}, {3.6f, 2.2f, 0.04f}, glass);
    piece(e, "sideGlass", "box", {1.8f, 1.3f, -0.35f}, {0.04f, 2.2f, 1.0f}, glass);
    piece(e, "seat", "box", {-0.4f, 0.45f, -0.6f}, {2.0f, 0.06f, 0.35f}, look(rgb(0x8a97a3)));
    Look ad = look(rgb(0xffffff), "poster");
    ad.emission = {0.25f, 0.25f, 0.25f, 1};
    // Closes the left side, where there is no glass pane.
    piece(e, "poster", "box", {-1.78f, 1.3f, -0.3f}, {0.06f, 1.8f, 0.9f}, ad);
    piece(e, "sign", "box", {1.95f, 2.0f, 0.4f}, {0.06f, 0.5f, 0.5f},
          glow(rgb(0x2f8fe0), {0.05f, 0.12f, 0.3f, 1}));
    return std::move(e).get();
}

json trafficLightEntry(const std::string& name, Vec3 ground, float yaw, int phase) {
    Entry e = root(name, ground, yaw, kObstacleTag);
    e.collider({0.25f, 3.2f, 0.25f}, {0, 1.6f, 0});
    piece(e, "pole", "cylinder", {0, 1.6f, 0}, {0.12f, 3.2f, 0.12f}, look(rgb(0x2f3338)));
    piece(e, "housing", "box", {0, 3.0f, 0.12f}, {0.3f, 0.9f, 0.22f}, look(rgb(0x1f2226)));
    // Only the lamp that is on shows; the dark ones are the housing's black.
    const Color lamps[3] = {rgb(0xff3b30), rgb(0xffb020), rgb(0x34d058)};
    const char* names[3] = {"red", "amber", "green"};
    // Keeps the index valid for both arrays: a phase of -1 shows red and 7 shows green.
    int i = std::clamp(phase, 0, 2);
    Look l = look(lamps[i]);
    l.emission = {lamps[i].r * 0.9f, lamps[i].g * 0.9f, lamps[i].b * 0.9f, 1};
    // Red, amber and green sit at 3.28, 3.0 and 2.72, centred on the housing. The housing's front
    // is at z 0.23 and the lamp reaches 0.255, so it stands just proud of it.
    piece(e, names[i], "box", {0, 3.28f - i * 0.28f, 0.24f}, {0.18f, 0.18f, 0.03f}, l);
    return std::move(e).get();
}

json containerEntry(const std::string& name, Vec3 ground, float yaw, Color paint) {
    // Containers are always untagged, so touching one does not count as hitting an obstacle.
    Entry e = root(name, ground, yaw, "");
    e.collider({2.44f, 2.6f, 6.1f}, {0, 1.3f, 0});
    piece(e, "box", "box", {0, 1.3f, 0}, {2.44f, 2.6f, 6.1f}, look(paint, "container", {3, 1}));
    return std::move(e).get();
}

json binEntry(const std::string& name, Vec3 ground) {
    Entry e = root(name, ground, 0, kObstacleTag);
    e.collider({0.5f, 0.9f, 0.5f}, {0, 0.45f, 0});
    piece(e, "can", "cylinder", {0, 0.42f, 0}, {0.46f, 0.84f, 0.46f}, look(rgb(0x2f6b3f)));
    // Rests on the can's top at 0.84 and ends at 0.9, level with the collider.
    piece(e, "lid", "box", {0, 0.87f, 0}, {0.48f, 0.06f, 0.48f}, look(rgb(0x24292e)));
    return std::move(e).get();
}

} // namespace curbside::content
