/*
 * Walks trees of JSON object entries and works out where their parts stand in the world. flatten
 * starts a recursive walk at each top-level entry; the walk multiplies transforms down the tree
 * and adds a Part for each mesh or box collider. The two counters recurse over the same entries
 * but ignore transforms, and groundDistance measures against the resulting boxes.
 */
#include "game/content/entry_geometry.h"

#include <algorithm>
#include <cmath>

namespace curbside::content {

using nlohmann::json;

// The box starts inverted (lo at 1e9, hi at -1e9), so the first point sets both corners.
void Box3::add(eng::Vec3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

namespace {

eng::Vec3 vec(const json& e, const char* key, eng::Vec3 def) {
    if (!e.contains(key)) return def;
    auto& v = e[key];
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// The bits of i choose the corner: 5 means high x, low y, high z. All eight are needed because a
// rotation can make any of them the extreme; a unit cube turned 45 degrees about y becomes about
// 1.41 wide.
Box3 transformBox(const eng::Mat4& m, eng::Vec3 lo, eng::Vec3 hi) {
    Box3 b;
    for (int i = 0; i < 8; ++i)
        b.add(m.transformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    return b;
}

// The root's name and tag pass down unchanged while path and transform grow with each level. Other
// component types add no part, but their children are still visited.
void walk(const json& e, const eng::Mat4& parent, const std::string& prefix, const std::string& rootName,
          const std::string& rootTag, std::vector<Part>& out) {
    eng::Mat4 local =
        eng::Mat4::trs(vec(e, "position", {0, 0, 0}), eng::Quat::fromEuler(vec(e, "euler", {0, 0, 0})),
                       vec(e, "scale", {1, 1, 1}));
    eng::Mat4 world = parent * local;
    std::string path = prefix + e.value("name", std::string("?"));
    if (e.contains("components"))
        for (auto& c : e["components"]) {
            std::string type = c.value("type", "");
            Part p;
            p.path = path;
            p.rootName = rootName;
            p.rootTag = rootTag;
            p.tag = e.value("tag", "");
            if (type == "MeshRenderer") {
                p.mesh = c.value("mesh", "box");
                p.texture = c.value("texture", "");
                if (c.contains("color")) {
                    auto& col = c["color"];
                    p.color = {col[0].get<float>(), col[1].get<float>(), col[2].get<float>(),
                               col.size() > 3 ? col[3].get<float>() : 1.0f};
                }
                p.isStatic = c.value("static", false);
                p.unlit = c.value("unlit", false);
                eng::Vec3 lo{-0.5f, -0.5f, -0.5f}, hi{0.5f, 0.5f, 0.5f};
                // Planes are flat in y and quads in z; other meshes are taken to fill the unit
                // cube, so their bounds may be larger than the shape.
                if (p.mesh == "plane") lo.y = hi.y = 0;
                if (p.mesh == "quad") lo.z = hi.z = 0;
                p.box = transformBox(world, lo, hi);
                out.push_back(p);
            } else if (type == "BoxCollider") {
                p.isCollider = true;
                p.isTrigger = c.value("isTrigger", false);
                eng::Vec3 size = vec(c, "size", {1, 1, 1}), center = vec(c, "center", {0, 0, 0});
                p.box = transformBox(world, center - size * 0.5f, center + size * 0.5f);
                out.push_back(p);
            }
        }
    if (e.contains("children"))
        for (auto& ch : e["children"])
            walk(ch, world, path + "/", rootName, rootTag, out);
}

} // namespace

std::vector<Part> flatten(const json& entries) {
    std::vector<Part> out;
    for (auto& e : entries)
        walk(e, eng::Mat4::identity(), "", e.value("name", ""), e.value("tag", ""), out);
    return out;
}

int countObjects(const json& entries) {
    int n = 0;
    for (auto& e : entries) {
        ++n;
        if (e.contains("children")) n += countObjects(e["children"]);
    }
    return n;
}

int countTriangles(const json& entries) {
    int n = 0;
    for (auto& e : entries) {
        if (e.contains("components"))
            for (auto& c : e["components"])
                if (c.value("type", "") == "MeshRenderer") {
                    std::string m = c.value("mesh", "box");
                    // A missing mesh counts as a box, and a name not listed here as a sphere with
                    // 396.
                    n += m == "box"                    ? 12
                         : m == "quad" || m == "plane" ? 2
                         : m == "wedge"                ? 8
                         : m == "taperbox"             ? 12
                         : m == "taperwedge"           ? 8
                         : m == "bevelbox"             ? 44
                         : m == "cylinder"             ? 80
                         : m == "arch"                 ? 70
                                                       : 396;
                }
        if (e.contains("children")) n += countTriangles(e["children"]);
    }
    return n;
}

// Per axis, the gap is 0 between the box's sides. For a box over x 2..4 and z 5..6, the point (-1,
// 1) has gaps 3 and 4, so the distance is 5.
float groundDistance(const Box3& b, float x, float z) {
    float dx = std::max({b.lo.x - x, 0.0f, x - b.hi.x});
    float dz = std::max({b.lo.z - z, 0.0f, z - b.hi.z});
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace curbside::content
