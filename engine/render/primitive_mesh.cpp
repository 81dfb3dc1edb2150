#include "engine/render/primitive_mesh.h"

#include <algorithm>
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
        b.tri({{0, 0.5f, 0}, up, {0.5f, 0.5f}}, {t0.position, up, capUv(p0)}, {t1.position, up, capUv(p1)}, up);
        b.tri({{0, -0.5f, 0}, down, {0.5f, 0.5f}}, {b0.position, down, capUv(p0)}, {b1.position, down, capUv(p1)},
              down);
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
        return MeshVertex{n * 0.5f, n, {static_cast<float>(seg) / kSegments, static_cast<float>(ring) / kRings}};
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
        b.tri({{x, -0.5f, -0.5f}, side, {0, 1}}, {{x, -0.5f, 0.5f}, side, {1, 1}}, {{x, 0.5f, 0.5f}, side, {1, 0}},
              side);
    }
    return finish(b);
}

} // namespace

const PrimitiveMesh* primitiveMesh(std::string_view name) {
    static const std::map<std::string, PrimitiveMesh, std::less<>> table = {
        {"box", makeBox()},   {"cylinder", makeCylinder()}, {"sphere", makeSphere()},
        {"plane", makePlane()}, {"quad", makeQuad()},       {"wedge", makeWedge()},
    };
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

const std::vector<std::string_view>& primitiveMeshNames() {
    static const std::vector<std::string_view> names = {"box", "cylinder", "sphere", "plane", "quad", "wedge"};
    return names;
}

} // namespace eng
