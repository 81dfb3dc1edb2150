#include "engine/render/primitive_mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace eng {

namespace {

class Builder {
  public:
    std::vector<MeshVertex> v;

    /// A triangle, reordered when needed so that it winds counter-clockwise around N.
    void tri(MeshVertex a, MeshVertex b, MeshVertex c, Vec3 n) {
        if (dot(cross(b.position - a.position, c.position - a.position), n) < 0) std::swap(b, c);
        v.push_back(a);
        v.push_back(b);
        v.push_back(c);
    }

    /// A rectangle centred on C facing N, with UP along its height. The image reads unmirrored
    /// to a viewer outside: its right is cross(N, UP) in this left-handed world.
    void rect(Vec3 c, Vec3 n, Vec3 up, float halfW, float halfH) {
        Vec3 r = cross(n, up);
        MeshVertex bl{c - r * halfW - up * halfH, n, {0, 1}};
        MeshVertex br{c + r * halfW - up * halfH, n, {1, 1}};
        MeshVertex tr{c + r * halfW + up * halfH, n, {1, 0}};
        MeshVertex tl{c - r * halfW + up * halfH, n, {0, 0}};
        tri(bl, tr, br, n);
        tri(bl, tl, tr, n);
    }
};

PrimitiveMesh finish(Builder& b) {
    PrimitiveMesh m;
    m.vertices = std::move(b.v);
    m.boundsMin = {1e9f, 1e9f, 1e9f};
    m.boundsMax = {-1e9f, -1e9f, -1e9f};
    for (auto& x : m.vertices)
        for (int i = 0; i < 3; ++i) {
            m.boundsMin[i] = std::min(m.boundsMin[i], x.position[i]);
            m.boundsMax[i] = std::max(m.boundsMax[i], x.position[i]);
        }
    return m;
}

PrimitiveMesh makeBox() {
    Builder b;
    b.rect({0, 0, 0.5f}, {0, 0, 1}, {0, 1, 0}, 0.5f, 0.5f);
    b.rect({0, 0, -0.5f}, {0, 0, -1}, {0, 1, 0}, 0.5f, 0.5f);
    b.rect({0.5f, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5f, 0.5f);
    b.rect({-0.5f, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 0.5f, 0.5f);
    b.rect({0, 0.5f, 0}, {0, 1, 0}, {0, 0, 1}, 0.5f, 0.5f);
    b.rect({0, -0.5f, 0}, {0, -1, 0}, {0, 0, -1}, 0.5f, 0.5f);
    return finish(b);
}

PrimitiveMesh makePlane() {
    Builder b;
    b.rect({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.5f, 0.5f);
    return finish(b);
}

PrimitiveMesh makeQuad() {
    Builder b;
    b.rect({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.5f, 0.5f);
    return finish(b);
}

PrimitiveMesh makeCylinder() {
    constexpr int kSegments = 20;
    Builder b;
    auto ring = [](int i) {
        float a = 2 * kPi * static_cast<float>(i) / kSegments;
        return Vec3{0.5f * std::sin(a), 0, 0.5f * std::cos(a)};
    };
    for (int i = 0; i < kSegments; ++i) {
        Vec3 p0 = ring(i), p1 = ring(i + 1);
        Vec3 n0 = p0 * 2, n1 = p1 * 2;
        float u0 = static_cast<float>(i) / kSegments, u1 = static_cast<float>(i + 1) / kSegments;
        MeshVertex b0{p0 + Vec3{0, -0.5f, 0}, n0, {u0, 1}}, b1{p1 + Vec3{0, -0.5f, 0}, n1, {u1, 1}};
        MeshVertex t0{p0 + Vec3{0, 0.5f, 0}, n0, {u0, 0}}, t1{p1 + Vec3{0, 0.5f, 0}, n1, {u1, 0}};
        Vec3 mid = normalize(n0 + n1);
        b.tri(b0, t1, b1, mid);
        b.tri(b0, t0, t1, mid);
        auto capUv = [](Vec3 p) { return Vec2{p.x + 0.5f, 0.5f - p.z}; };
        Vec3 up{0, 1, 0}, down{0, -1, 0};
        b.tri({{0, 0.5f, 0}, up, {0.5f, 0.5f}}, {t0.position, up, capUv(p0)}, {t1.position, up, capUv(p1)},
              up);
        b.tri({{0, -0.5f, 0}, down, {0.5f, 0.5f}}, {b0.position, down, capUv(p0)},
              {b1.position, down, capUv(p1)}, down);
    }
    return finish(b);
}

PrimitiveMesh makeSphere() {
    constexpr int kRings = 12, kSegments = 18;
    Builder b;
    auto at = [](int ring, int seg) {
        float th = kPi * static_cast<float>(ring) / kRings;
        float ph = 2 * kPi * static_cast<float>(seg) / kSegments;
        Vec3 n{std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph)};
        return MeshVertex{
            n * 0.5f, n, {static_cast<float>(seg) / kSegments, static_cast<float>(ring) / kRings}};
    };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            MeshVertex a = at(r, s), c = at(r + 1, s), d = at(r + 1, s + 1), e = at(r, s + 1);
            Vec3 n = normalize(a.normal + c.normal + d.normal + e.normal);
            if (r != 0) b.tri(a, d, e, n);
            if (r != kRings - 1) b.tri(a, c, d, n);
        }
    return finish(b);
}

PrimitiveMesh makeWedge() {
    Builder b;
    b.rect({0, -0.5f, 0}, {0, -1, 0}, {0, 0, -1}, 0.5f, 0.5f);
    b.rect({0, 0, 0.5f}, {0, 0, 1}, {0, 1, 0}, 0.5f, 0.5f);
    // The slope: from the bottom edge at z = -0.5 up to the top edge at z = +0.5.
    const float s = std::sqrt(2.0f);
    Vec3 n = normalize(Vec3{0, 1, -1});
    b.rect({0, 0, 0}, n, normalize(Vec3{0, 1, 1}), 0.5f, 0.5f * s);
    for (float x : {-0.5f, 0.5f}) {
        Vec3 side{x > 0 ? 1.0f : -1.0f, 0, 0};
        b.tri({{x, -0.5f, -0.5f}, side, {0, 1}}, {{x, -0.5f, 0.5f}, side, {1, 1}},
              {{x, 0.5f, 0.5f}, side, {1, 0}}, side);
    }
    return finish(b);
}

/// A six-sided solid from its corners: bottom (y = -0.5) then top (y = +0.5), each in the order
/// (-x,-z), (+x,-z), (+x,+z), (-x,+z). Every face is flat-shaded; a face whose corners meet
/// in an edge adds nothing.
PrimitiveMesh makeHexahedron(const Vec3 (&p)[8]) {
    Builder b;
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                             {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    Vec3 centre{0, 0, 0};
    for (const Vec3& q : p)
        centre = centre + q * 0.125f;
    for (const auto& f : faces) {
        Vec3 a = p[f[0]], c = p[f[2]];
        Vec3 n = cross(p[f[1]] - a, c - a);
        if (length(n) < 1e-6f) n = cross(c - a, p[f[3]] - a);
        if (length(n) < 1e-6f) continue;
        n = normalize(n);
        Vec3 mid = (a + c) * 0.5f;
        if (dot(n, mid - centre) < 0) n = n * -1.0f;
        // Image top on the upper edge of side faces; the v runs down the face.
        auto uv = [&](Vec3 q) {
            bool side = std::fabs(n.y) < 0.6f;
            if (side) {
                Vec3 r = normalize(cross(Vec3{0, 1, 0}, n));
                return Vec2{dot(q, r) + 0.5f, 0.5f - q.y};
            }
            return Vec2{q.x + 0.5f, 0.5f - q.z};
        };
        MeshVertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = {p[f[i]], n, uv(p[f[i]])};
        if (length(cross(v[1].position - v[0].position, v[2].position - v[0].position)) > 1e-6f)
            b.tri(v[0], v[1], v[2], n);
        if (length(cross(v[2].position - v[0].position, v[3].position - v[0].position)) > 1e-6f)
            b.tri(v[0], v[2], v[3], n);
    }
    return finish(b);
}

/// A cabin block: a box whose top is narrower in x (the glass leans in).
PrimitiveMesh makeTaperBox() {
    const float t = 0.4f;
    const Vec3 p[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f},
                       {-t, 0.5f, -0.5f},     {t, 0.5f, -0.5f},     {t, 0.5f, 0.5f},     {-t, 0.5f, 0.5f}};
    return makeHexahedron(p);
}

/// The sloped glass of a cabin: a wedge rising toward +z whose top edge is as narrow as the
/// tapered box's top, so the two meet flush.
PrimitiveMesh makeTaperWedge() {
    const float t = 0.4f;
    const Vec3 p[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f},
                       {-t, 0.5f, 0.5f},      {t, 0.5f, 0.5f},      {t, 0.5f, 0.5f},     {-t, 0.5f, 0.5f}};
    return makeHexahedron(p);
}

/// A box with every edge cut at 45 degrees (a tenth of the size from each face), so its
/// edges catch the light.
PrimitiveMesh makeBevelBox() {
    constexpr float c = 0.5f, e = 0.4f;
    Builder b;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            Vec3 n{0, 0, 0};
            n[axis] = s;
            Vec3 up{0, 0, 0};
            up[axis == 1 ? 2 : 1] = 1;
            b.rect(n * c, n, up, e, e);
        }
    // The twelve edge strips.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            int k = 3 - i - j;
            for (float si : {-1.0f, 1.0f})
                for (float sj : {-1.0f, 1.0f}) {
                    Vec3 n{0, 0, 0};
                    n[i] = si;
                    n[j] = sj;
                    n = normalize(n);
                    Vec3 p[4];
                    for (int q = 0; q < 4; ++q) {
                        p[q] = {0, 0, 0};
                        bool first = q == 0 || q == 3;
                        p[q][i] = si * (first ? c : e);
                        p[q][j] = sj * (first ? e : c);
                        p[q][k] = q < 2 ? -e : e;
                    }
                    auto mv = [&](Vec3 q) { return MeshVertex{q, n, {q[k] + 0.5f, 0.5f}}; };
                    b.tri(mv(p[0]), mv(p[1]), mv(p[2]), n);
                    b.tri(mv(p[0]), mv(p[2]), mv(p[3]), n);
                }
        }
    // The eight corner triangles.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                Vec3 n = normalize(Vec3{sx, sy, sz});
                b.tri({{sx * c, sy * e, sz * e}, n, {0.5f, 0.5f}},
                      {{sx * e, sy * c, sz * e}, n, {0.5f, 0.5f}},
                      {{sx * e, sy * e, sz * c}, n, {0.5f, 0.5f}}, n);
            }
    return finish(b);
}

/// The body round a wheel: a box with a half-round notch cut up from its bottom face, as wide
/// as the box in x and reaching its top, straight through along z. What is left are two curved
/// corners that meet at the top middle.
PrimitiveMesh makeArch() {
    constexpr int kSteps = 8; // per corner
    Builder b;
    // The notch's edge: x = 0.5 sin(a), y = -0.5 + cos(a), a from -90 degrees (the bottom left
    // corner) through 0 (the top middle) to 90 (the bottom right corner).
    auto edge = [&](float a) { return Vec2{0.5f * std::sin(a), -0.5f + std::cos(a)}; };
    auto uvOf = [](Vec2 q) { return Vec2{q.x + 0.5f, 0.5f - q.y}; };
    for (float side : {-1.0f, 1.0f}) {
        Vec2 corner{side * 0.5f, 0.5f};
        for (int i = 0; i < kSteps; ++i) {
            float a0 = side * kPi / 2 * (1 - float(i) / kSteps),
                  a1 = side * kPi / 2 * (1 - float(i + 1) / kSteps);
            Vec2 p0 = edge(a0), p1 = edge(a1);
            for (float z : {-0.5f, 0.5f}) {
                Vec3 n{0, 0, z * 2};
                b.tri({{corner.x, corner.y, z}, n, uvOf(corner)}, {{p0.x, p0.y, z}, n, uvOf(p0)},
                      {{p1.x, p1.y, z}, n, uvOf(p1)}, n);
            }
            // The notch's face looks into the notch, toward its centre at the bottom middle.
            auto normalAt = [](Vec2 q) { return normalize(Vec3{-q.x * 4, -(q.y + 0.5f), 0}); };
            MeshVertex q00{{p0.x, p0.y, -0.5f}, normalAt(p0), {0, float(i) / kSteps}};
            MeshVertex q01{{p0.x, p0.y, 0.5f}, normalAt(p0), {1, float(i) / kSteps}};
            MeshVertex q10{{p1.x, p1.y, -0.5f}, normalAt(p1), {0, float(i + 1) / kSteps}};
            MeshVertex q11{{p1.x, p1.y, 0.5f}, normalAt(p1), {1, float(i + 1) / kSteps}};
            Vec3 n = normalAt({(p0.x + p1.x) / 2, (p0.y + p1.y) / 2});
            b.tri(q00, q01, q11, n);
            b.tri(q00, q11, q10, n);
        }
        b.rect({side * 0.5f, 0, 0}, {side, 0, 0}, {0, 1, 0}, 0.5f, 0.5f);
    }
    b.rect({0, 0.5f, 0}, {0, 1, 0}, {0, 0, 1}, 0.5f, 0.5f);
    return finish(b);
}

} // namespace

const PrimitiveMesh* primitiveMesh(std::string_view name) {
    static const std::map<std::string, PrimitiveMesh, std::less<>> table = {
        {"box", makeBox()},           {"cylinder", makeCylinder()}, {"sphere", makeSphere()},
        {"plane", makePlane()},       {"quad", makeQuad()},         {"wedge", makeWedge()},
        {"bevelbox", makeBevelBox()}, {"taperbox", makeTaperBox()}, {"taperwedge", makeTaperWedge()},
        {"arch", makeArch()},
    };
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

const std::vector<std::string_view>& primitiveMeshNames() {
    static const std::vector<std::string_view> names = {
        "box", "cylinder", "sphere", "plane", "quad", "wedge", "bevelbox", "taperbox", "taperwedge", "arch"};
    return names;
}

} // namespace eng
