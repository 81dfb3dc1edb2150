// Headless geometry of the renderer: primitive meshes, the left-handed camera, frustum tests,
// static-batch baking, the shadow region and the quality table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "engine/core/math.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/normal_matrix.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/quality.h"
#include "engine/render/shadow_region.h"
#include "engine/render/static_batcher.h"
#include "engine/render/view.h"

using namespace eng;

TEST(PrimitiveMeshes, AreClosedUnitShapesWoundAroundOutwardNormals) {
    for (std::string_view name : primitiveMeshNames()) {
        const PrimitiveMesh* m = primitiveMesh(name);
        ASSERT_TRUE(m) << name;
        ASSERT_EQ(m->vertices.size() % 3, 0u) << name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m->boundsMax[i] - m->boundsMin[i],
                        (name == "plane" && i == 1) || (name == "quad" && i == 2) ? 0 : 1,
                        0.02) // round shapes are polygons inside the unit size
                << name << " axis " << i;
        }
        for (size_t t = 0; t < m->vertices.size(); t += 3) {
            const MeshVertex &a = m->vertices[t], &b = m->vertices[t + 1], &c = m->vertices[t + 2];
            Vec3 face = cross(b.position - a.position, c.position - a.position);
            EXPECT_GT(dot(face, a.normal + b.normal + c.normal), 0) << name << " triangle " << t / 3;
        }
    }
    EXPECT_EQ(primitiveMesh("teapot"), nullptr);
    EXPECT_EQ(primitiveMesh("quad")->vertices[0].normal, (Vec3{0, 0, 1}));
}

TEST(PrimitiveMeshes, ArchLeavesItsHalfRoundNotchEmptyUpToTheTop) {
    // A wheel fills the notch: x = 0.5 sin a, y = -0.5 + cos a. Nothing of the arch lies inside it,
    // and its solid reaches the notch's edge all round (the corners meet at the top middle).
    const PrimitiveMesh* m = primitiveMesh("arch");
    ASSERT_TRUE(m);
    float nearestTop = 1;
    for (const MeshVertex& v : m->vertices) {
        float e = v.position.x * v.position.x * 4 + (v.position.y + 0.5f) * (v.position.y + 0.5f);
        EXPECT_GE(e, 1 - 1e-4f) << v.position.x << " " << v.position.y;
        if (std::fabs(v.position.x) < 1e-4f) nearestTop = std::min(nearestTop, 0.5f - v.position.y);
    }
    EXPECT_LT(nearestTop, 1e-4f);
}

TEST(PrimitiveMeshes, QuadImageReadsUnmirroredFromItsFace) {
    // Seen from +z (looking along -z) the viewer's right is world -x: the image's left edge
    // (u = 0) lies at +x and its top row (v = 0) at +y.
    for (const MeshVertex& v : primitiveMesh("quad")->vertices) {
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x > 0 ? 0 : 1);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y > 0 ? 0 : 1);
    }
}

TEST(CameraView, LooksAlongPlusZWithPlusXOnTheRight) {
    ViewSetup v = makeView({0, 0, 0}, Quat{}, 60, 16.0f / 9, 0.3f, 100);
    auto ndc = [&](Vec3 p) {
        Vec4 c = v.viewProjection * Vec4(p, 1);
        return Vec3{c.x / c.w, c.y / c.w, c.z / c.w};
    };
    EXPECT_NEAR(ndc({0, 0, 10}).x, 0, 1e-5);
    EXPECT_GT(ndc({1, 0, 10}).x, 0);
    EXPECT_GT(ndc({0, 1, 10}).y, 0);
    EXPECT_LT(ndc({0, 0, 10}).z, ndc({0, 0, 50}).z) << "further is deeper";
    // Yaw +10 turns right: what was straight ahead now lies left of the middle.
    ViewSetup turned = makeView({0, 0, 0}, Quat::fromEuler({0, 10, 0}), 60, 1, 0.3f, 100);
    Vec4 c = turned.viewProjection * Vec4({0, 0, 10}, 1);
    EXPECT_LT(c.x / c.w, 0);
    EXPECT_NEAR(length(turned.right - Vec3{std::cos(10 * kDegToRad), 0, -std::sin(10 * kDegToRad)}), 0, 1e-5);
}

TEST(CameraView, OrthographicViewKeepsSizeWithDistance) {
    ViewSetup v = makeView({0, 0, 0}, Quat{}, 60, 2, 0.3f, 100, true, 5);
    Vec4 near = v.viewProjection * Vec4({10, 5, 2}, 1), far = v.viewProjection * Vec4({10, 5, 90}, 1);
    EXPECT_NEAR(near.x, 1, 1e-5);
    EXPECT_NEAR(far.y, 1, 1e-5);
}

TEST(FrustumCulling, KeepsBoxesThatTouchTheViewAndDropsOthers) {
    Frustum f(makeView({0, 0, 0}, Quat{}, 60, 1, 0.3f, 100).viewProjection);
    struct Case {
        Aabb box;
        bool inside;
    };
    for (Case c : {Case{{{-1, -1, 5}, {1, 1, 6}}, true}, Case{{{-1, -1, -6}, {1, 1, -5}}, false},
                   Case{{{-1, -1, 150}, {1, 1, 160}}, false}, Case{{{50, -1, 5}, {51, 1, 6}}, false},
                   Case{{{-100, -100, 50}, {100, 100, 51}}, true}})
        EXPECT_EQ(f.intersects(c.box), c.inside) << c.box.min.x << "," << c.box.min.z;
    Aabb turned = Aabb::transformed(Mat4::trs({10, 0, 0}, Quat::fromEuler({0, 45, 0}), {2, 2, 2}),
                                    {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(turned.max.x - turned.min.x, 2 * std::sqrt(2.0f), 1e-4);
}

TEST(StaticBatching, BakesTransformColourTilingAndFixesMirroredWinding) {
    Material m;
    m.color = {1, 0.5f, 0, 1};
    m.tiling = {4, 2};
    std::vector<BatchVertex> plain, mirrored;
    const PrimitiveMesh& quad = *primitiveMesh("quad");
    StaticBatcher::appendMesh(plain, quad, Mat4::trs({5, 0, 0}, Quat{}, {2, 2, 2}), m);
    StaticBatcher::appendMesh(mirrored, quad, Mat4::trs({0, 0, 0}, Quat{}, {-1, 1, 1}), m);
    ASSERT_EQ(plain.size(), quad.vertices.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_FLOAT_EQ(plain[i].px, 5 + 2 * quad.vertices[i].position.x);
        EXPECT_FLOAT_EQ(plain[i].u, 4 * quad.vertices[i].uv.x);
        EXPECT_EQ(plain[i].color[1], 128);
    }
    auto facing = [](const std::vector<BatchVertex>& v) {
        Vec3 a{v[0].px, v[0].py, v[0].pz}, b{v[1].px, v[1].py, v[1].pz}, c{v[2].px, v[2].py, v[2].pz};
        return dot(cross(b - a, c - a), Vec3{v[0].nx, v[0].ny, v[0].nz});
    };
    EXPECT_GT(facing(plain), 0);
    EXPECT_GT(facing(mirrored), 0) << "a mirroring scale must not turn the quad inside out";
}

// Faces left out of a static draw as turned away from the eye must be ones the rasterizer
// would cull: for eyes all round and among a chunk of every primitive, some turned at odd
// angles, no triangle of a run called turned away may face the eye, and the runs must hold
// every triangle once.
TEST(StaticBatching, FacingRunsLeftOutOnlyHoldFacesTurnedFromTheEye) {
    Material m;
    std::vector<BatchVertex> verts;
    float x = 0;
    for (std::string_view name : primitiveMeshNames())
        for (Vec3 euler : {Vec3{0, 0, 0}, Vec3{0, 90, 0}, Vec3{0, 33, 0}, Vec3{12, 70, 5}}) {
            StaticBatcher::appendMesh(verts, *primitiveMesh(name),
                                      Mat4::trs({x, 0.5f, 3}, Quat::fromEuler(euler), {1.5f, 2, 0.7f}), m);
            x += 2.5f;
        }
    std::vector<BatchVertex> before = verts;
    auto runs = StaticBatcher::sortByFacing(verts, 0, static_cast<GLsizei>(verts.size()));
    GLsizei covered = 0;
    for (const auto& r : runs) {
        EXPECT_EQ(r.first, covered) << "runs follow each other";
        covered += r.count;
    }
    EXPECT_EQ(covered, static_cast<GLsizei>(verts.size()));
    auto key = [](const BatchVertex& v) {
        return std::make_tuple(v.px, v.py, v.pz, v.nx, v.ny, v.nz, v.u, v.v);
    };
    auto sortedKeys = [&](const std::vector<BatchVertex>& v) {
        std::vector<decltype(key(v[0]))> k;
        for (const BatchVertex& b : v)
            k.push_back(key(b));
        std::sort(k.begin(), k.end());
        return k;
    };
    EXPECT_EQ(sortedKeys(before), sortedKeys(verts)) << "the same triangles, only reordered";
    std::map<StaticBatch::FacingRun::Kind, int> kinds;
    for (const auto& r : runs)
        ++kinds[r.kind];
    EXPECT_GT(kinds[StaticBatch::FacingRun::Kind::Axis], 3);
    EXPECT_GT(kinds[StaticBatch::FacingRun::Kind::Cone], 10);

    long long leftOut = 0, backFaces = 0;
    uint32_t seed = 7;
    auto rnd = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int e = 0; e < 400; ++e) {
        // Eyes near the shapes, among them and far off, above and below.
        float reach = e < 200 ? 12 : 300;
        Vec3 eye{rnd(-reach, x + reach), rnd(-reach * 0.3f, reach), rnd(-reach, reach)};
        for (const auto& r : runs) {
            bool away = r.turnedAwayFrom(eye, 1e-3f);
            for (GLint t = r.first; t < r.first + r.count; t += 3) {
                const BatchVertex* v = &verts[static_cast<size_t>(t)];
                Vec3 a{v[0].px, v[0].py, v[0].pz}, b{v[1].px, v[1].py, v[1].pz}, c{v[2].px, v[2].py, v[2].pz};
                double facing = dot(cross(b - a, c - a), eye - a);
                if (facing < 0) ++backFaces;
                if (!away) continue;
                ++leftOut;
                ASSERT_LE(facing, 1e-6) << "eye " << e << ": a triangle facing the eye was left out";
            }
        }
    }
    EXPECT_GT(leftOut, backFaces / 4) << "a good share of the back faces is left out";
}

TEST(QualityLevels, TableMatchesTheSixLevels) {
    struct Row {
        float scale;
        bool shadows;
        int samples;
        bool linear, aniso;
    };
    const Row rows[] = {{0.5f, false, 0, false, false}, {0.75f, false, 0, true, false},
                        {1, false, 0, true, false},     {1, true, 0, true, false},
                        {1, true, 2, true, false},      {1, true, 4, true, true}};
    for (int i = 0; i < Quality::kLevels; ++i) {
        const QualityLevel& q = Quality::settings(i);
        EXPECT_FLOAT_EQ(q.resolutionScale, rows[i].scale) << i;
        EXPECT_EQ(q.shadows, rows[i].shadows) << i;
        EXPECT_EQ(q.msaaSamples, rows[i].samples) << i;
        EXPECT_EQ(q.linearFiltering, rows[i].linear) << i;
        EXPECT_EQ(q.anisotropic, rows[i].aniso) << i;
    }
    EXPECT_GT(Quality::settings(4).shadowMapSize, Quality::settings(3).shadowMapSize);
    EXPECT_STREQ(Quality::name(0), "Fastest");
    EXPECT_STREQ(Quality::name(5), "Fantastic");
    int before = Quality::level();
    Quality::setLevel(9);
    EXPECT_EQ(Quality::level(), 5);
    Quality::setLevel(-3);
    EXPECT_EQ(Quality::level(), 0);
    Quality::setLevel(before);
}

TEST(NormalMatrix, KeepsNormalsOutwardForFlatAndMirroredScales) {
    auto apply = [](const Mat4& m, Vec3 n) {
        float k[9];
        normalMatrix3(m, k);
        return normalize(Vec3{k[0] * n.x + k[3] * n.y + k[6] * n.z, k[1] * n.x + k[4] * n.y + k[7] * n.z,
                              k[2] * n.x + k[5] * n.y + k[8] * n.z});
    };
    // A ground marking with no depth still faces the sky.
    Vec3 up = apply(Mat4::trs({}, Quat::fromEuler({-90, 30, 0}), {3, 5, 0}), {0, 0, 1});
    EXPECT_NEAR(up.y, 1, 1e-5);
    // A box mirrored along x: its +x face now lies at -x and must face -x.
    Mat4 mirrored = Mat4::scale({-2, 1, 1});
    EXPECT_TRUE(mirrors(mirrored));
    EXPECT_NEAR(apply(mirrored, {1, 0, 0}).x, -1, 1e-5);
    // Non-uniform scale bends a slanted normal the way the surface bends.
    Vec3 n = apply(Mat4::scale({4, 1, 1}), normalize(Vec3{1, 1, 0}));
    EXPECT_GT(n.y, n.x);
}

TEST(ShadowRegion, StaysPutWithinAStepAndJumpsByWholeTexels) {
    ShadowRegion region;
    Vec3 light = normalize(Vec3{0.3f, -0.8f, 0.5f});
    auto viewAt = [](Vec3 p, float yaw) {
        return makeView(p, Quat::fromEuler({10, yaw, 0}), 60, 16.0f / 9, 0.3f, 300);
    };
    Mat4 first = region.update(viewAt({0, 2, 0}, 0), light, 1024);
    unsigned version = region.version();
    Mat4 nudged = region.update(viewAt({0.3f, 2, 0.4f}, 0.5f), light, 1024);
    EXPECT_EQ(region.version(), version) << "a small move keeps the region";
    EXPECT_EQ(std::memcmp(first.data(), nudged.data(), sizeof(float) * 16), 0) << "bit for bit";
    Mat4 far = region.update(viewAt({40, 2, 10}, 0), light, 1024);
    EXPECT_GT(region.version(), version);
    // A fixed point of the world lands on the same spot within its texel: the jump is whole texels.
    for (Vec3 p : {Vec3{1.3f, 0, 7.9f}, Vec3{20, 3, 35}}) {
        float shift[2] = {(far.transformPoint(p).x - first.transformPoint(p).x) * 512,
                          (far.transformPoint(p).y - first.transformPoint(p).y) * 512};
        for (float s : shift) {
            EXPECT_GT(std::fabs(s), 1) << "it did move";
            EXPECT_NEAR(s, std::round(s), 0.02) << "by whole texels";
        }
    }
    region.update(viewAt({40, 2, 10}, 0), normalize(Vec3{0.2f, -0.9f, 0.5f}), 1024);
    EXPECT_GT(region.version(), version + 1) << "a turned light refits it";
}
