/*
 * Bakes static opaque primitives into world-space vertex batches, split so that a renderer can
 * skip parts of them. build() groups renderers by texture, lighting and shadow casting, and
 * rebuild() turns the shown members of one batch into chunks by ground cell, each sorted by
 * sortByFacing() into runs that can be rejected by the eye's position. refresh() rebuilds a batch
 * only when a member is shown or hidden, through the renderer pointers kept since build(), so
 * those renderers must live until the batches are cleared. Each rebuild or clear raises
 * m_generation, which lets users of the baked geometry notice a change.
 */
#include "engine/render/static_batcher.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/normal_matrix.h"

namespace eng {

namespace {
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The mesh name must be one primitiveMesh() knows, because rebuild() dereferences the result
// without testing it.
bool batchable(const MeshRenderer& r) {
    return r.isStatic && !r.material.transparent && r.material.color.a >= 0.999f && primitiveMesh(r.mesh);
}

// Facing groups: 0 for degenerate triangles; 1-6 for exactly +x, -x, +y, -y, +z, -z; then
// the others by where their normal meets the unit cube, in a 3 x 3 grid on each face.
constexpr int kAxisGroups = 6, kConeGrid = 3, kGroups = 1 + kAxisGroups + 6 * kConeGrid * kConeGrid;

/// The front normal of the triangle at V (unit; zero when degenerate). The front is where its
/// vertices wind counter-clockwise, as the primitives wind round their outward normals.
Vec3 frontNormal(const BatchVertex* v) {
    Vec3 a{v[0].px, v[0].py, v[0].pz}, b{v[1].px, v[1].py, v[1].pz}, c{v[2].px, v[2].py, v[2].pz};
    Vec3 n = cross(b - a, c - a);
    float len = length(n);
    return len > 0 ? n * (1.0f / len) : Vec3{};
}

// Picks the axis where the normal is longest, the lower one on a tie, and then a cell on that cube
// face. For (0.6, 0.8, 0) the face is 2 (+y), the other components divided by 0.8 are 0 for z and
// 0.75 for x, their cells are 1 and 2, and the group is 7 + (2 * 3 + 1) * 3 + 2 = 30.
int facingGroup(const Vec3& n) {
    if (n.x == 0 && n.y == 0 && n.z == 0) return 0;
    int major = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (std::fabs(n[axis]) > std::fabs(n[major])) major = axis;
    float m = n[major], u = n[(major + 1) % 3], w = n[(major + 2) % 3];
    int face = 2 * major + (m < 0 ? 1 : 0);
    if (std::fabs(u) < StaticBatcher::kAxisLean && std::fabs(w) < StaticBatcher::kAxisLean) return 1 + face;
    auto cell = [](float t) {
        // Maps -1..1 to cells 0 to 2; the clamp is for exactly 1, which would give 3.
        return std::clamp(static_cast<int>((t + 1) * 0.5f * kConeGrid), 0, kConeGrid - 1);
    };
    float am = std::fabs(m);
    return 1 + kAxisGroups + (face * kConeGrid + cell(u / am)) * kConeGrid + cell(w / am);
}
/// Whether the member of primitive MESH placed by WORLD (BOX round it) is big enough to hide
/// what stands behind it, and which occluder it makes: a solid box, or a one-sided flat quad
/// or plane.
bool occluderOf(const std::string& mesh, const Mat4& world, const Aabb& box, StaticBatch::Occluder& out) {
    constexpr float kSize = StaticBatcher::kOccluderSize;
    if (mesh == "box") {
        Vec3 e = box.max - box.min;
        // At least two sides of the world bounds must be large, so a thin wall counts and a pole
        // does not.
        if ((e.x >= kSize) + (e.y >= kSize) + (e.z >= kSize) < 2) return false;
        out = {false, world, {}, {}, box};
        return true;
    }
    if (mesh != "quad" && mesh != "plane") return false;
    // Two triangles that share a diagonal, moved as the batch bakes them.
    const PrimitiveMesh& m = *primitiveMesh(mesh);
    if (m.vertices.size() != 6) return false;
    Vec3 v[6];
    for (int k = 0; k < 6; ++k)
        v[k] = world.transformPoint(m.vertices[static_cast<size_t>(k)].position);
    auto same = [](Vec3 a, Vec3 c) { return length(a - c) < 1e-5f; };
    // Corners are matched by position within a tolerance, since the triangles carry their own
    // copies of the shared ones.
    auto inSecond = [&](Vec3 p) { return same(p, v[3]) || same(p, v[4]) || same(p, v[5]); };
    if (!inSecond(v[0])) return false;
    // For triangles 0 1 2 and 0 2 3, v[1] is missing from the second, so v[2] is the diagonal's
    // far end and v[1] the side corner; the loop then finds corner 3. A layout whose first vertex
    // lies off the diagonal has already been refused.
    Vec3 diagonal = inSecond(v[1]) ? v[1] : v[2], side = inSecond(v[1]) ? v[2] : v[1];
    Vec3 other = v[3];
    for (int k = 3; k < 6; ++k)
        if (!same(v[k], v[0]) && !same(v[k], diagonal)) other = v[k];
    // Both edges that meet at v[0] must be long enough, so a long narrow strip makes no occluder.
    if (length(side - v[0]) < kSize || length(other - v[0]) < kSize) return false;
    // The front is where a baked triangle winds counter-clockwise.
    Vec3 front = cross(v[1] - v[0], v[2] - v[0]);
    if (length(front) < 1e-6f) return false;
    out = {true, world, {v[0], side, diagonal, other}, normalize(front), box};
    return true;
}

} // namespace

// Answers true only when the whole run is certain to face away from an eye, with slack widening
// the doubt; false just means that it may be visible.
bool StaticBatch::FacingRun::turnedAwayFrom(const Vec3& eye, float slack) const {
    switch (kind) {
    case Kind::Any:
        return false;
    case Kind::Axis: {
        float e = eye[axis];
        // For a positive facing, limit is the lowest plane of the run, so an eye below it is
        // behind every triangle; a negative facing mirrors this with the highest plane.
        return positive ? e < limit - slack : e > limit + slack;
    }
    case Kind::Cone: {
        // Every normal is within coneAngle of the axis and every direction from a vertex to the
        // eye within asin(radius / d) of the one from the centre: when the latter is turned more
        // than a right angle plus both from the axis, every triangle faces away.
        Vec3 w = eye - centre;
        float d = length(w);
        // Inside the sphere the eye may lie in any direction from a vertex; leaving here also
        // keeps the argument of asin below 1.
        if (d <= radius + slack) return false;
        float turn = coneAngle + std::asin(radius / d) + 1e-3f;
        if (turn >= 1.5707f) return false;
        // The cosine of a right angle plus turn is -sin(turn). With coneAngle 0.2, radius 3 and d
        // 10, turn is about 0.506, so the dot product must be below about -4.84.
        return dot(coneAxis, w) < -d * std::sin(turn);
    }
    }
    return false;
}

// Reorders whole triangles inside the given range and returns runs that cover them without gaps,
// in group order. The range keeps its place and length, so a chunk's first and count stay valid.
std::vector<StaticBatch::FacingRun> StaticBatcher::sortByFacing(std::vector<BatchVertex>& verts, GLint first,
                                                                GLsizei count) {
    // Each facing is cut further into pieces, squares of kPieceSize on the ground, so that a
    // piece wholly behind a building can be left out alone. Triangles keep their order in a
    // piece, and the pieces of a facing follow each other, so the draw joins them again.
    struct Piece {
        std::vector<BatchVertex> tris;
        std::vector<Vec3> normals;
    };
    std::vector<Piece> pieces;
    std::vector<size_t> piecesOf[kGroups]; ///< by facing, in the order they were first met
    // Holds indices rather than pointers, as pieces may move its elements when it grows.
    std::map<std::tuple<int, long, long>, size_t> pieceAt;
    for (GLint t = first; t + 2 < first + count; t += 3) {
        const BatchVertex* v = &verts[static_cast<size_t>(t)];
        // Grouping uses the normal of the triangle's winding, not the vertex normals, because it
        // is the winding that decides which side is the front.
        Vec3 n = frontNormal(v);
        int g = facingGroup(n);
        float cx = (v[0].px + v[1].px + v[2].px) / 3, cz = (v[0].pz + v[1].pz + v[2].pz) / 3;
        // Floor, unlike a plain cast, keeps the squares on either side of zero apart.
        auto square = [](float c) { return static_cast<long>(std::floor(c / kPieceSize)); };
        auto [it, added] = pieceAt.try_emplace({g, square(cx), square(cz)}, pieces.size());
        if (added) {
            pieces.emplace_back();
            piecesOf[g].push_back(it->second);
        }
        Piece& piece = pieces[it->second];
        piece.tris.insert(piece.tris.end(), v, v + 3);
        piece.normals.push_back(n);
    }
    std::vector<StaticBatch::FacingRun> runs;
    size_t at = static_cast<size_t>(first);
    for (int g = 0; g < kGroups; ++g) {
        for (size_t index : piecesOf[g]) {
            const std::vector<BatchVertex>& tris = pieces[index].tris;
            const std::vector<Vec3>& pieceN = pieces[index].normals;
            StaticBatch::FacingRun run;
            run.first = static_cast<GLint>(at);
            run.count = static_cast<GLsizei>(tris.size());
            Aabb box{{tris[0].px, tris[0].py, tris[0].pz}, {tris[0].px, tris[0].py, tris[0].pz}};
            for (const BatchVertex& v : tris)
                box.merge(Aabb{{v.px, v.py, v.pz}, {v.px, v.py, v.pz}});
            run.bounds = box;
            run.normal = {tris[0].nx, tris[0].ny, tris[0].nz};
            // Compares the stored vertex normals exactly, so a smoothly shaded piece does not pass
            // even if its triangles share a facing group.
            run.oneNormal = std::all_of(tris.begin(), tris.end(), [&](const BatchVertex& v) {
                return v.nx == run.normal.x && v.ny == run.normal.y && v.nz == run.normal.z;
            });
            if (g >= 1 && g <= kAxisGroups) {
                run.kind = StaticBatch::FacingRun::Kind::Axis;
                // Undoes the group numbering: group 4 gives axis 1 and a negative facing, -y.
                run.axis = (g - 1) / 2;
                run.positive = (g - 1) % 2 == 0;
                // The plane of the run that an eye must pass first to be behind all of it, as
                // turnedAwayFrom() expects.
                run.limit = run.positive ? box.min[run.axis] : box.max[run.axis];
            } else if (g > kAxisGroups) {
                Vec3 sum{};
                for (const Vec3& n : pieceN)
                    sum = sum + n;
                run.kind = StaticBatch::FacingRun::Kind::Cone;
                // Normals in one group share the sign of their longest component, so they cannot
                // cancel out in the sum.
                run.coneAxis = normalize(sum);
                float cosMin = 1;
                for (const Vec3& n : pieceN)
                    cosMin = std::min(cosMin, dot(n, run.coneAxis));
                // Rounding can push the cosine past 1, where acos gives no number; the small
                // addition keeps the widest normal inside the cone.
                run.coneAngle = std::acos(std::clamp(cosMin, -1.0f, 1.0f)) + 1e-4f;
                run.centre = (box.min + box.max) * 0.5f;
                run.radius = length(box.max - box.min) * 0.5f;
            }
            // Overwriting in place loses nothing, since the pieces hold copies of all the
            // triangles.
            std::copy(tris.begin(), tris.end(), verts.begin() + static_cast<std::ptrdiff_t>(at));
            runs.push_back(run);
            at += tris.size();
        }
    }
    return runs;
}

// Gives a single mesh the same runs as a batch. Colour and emission are left zero on the way
// through, as the sorting ignores them and the result has no place for them.
PrimitiveMesh StaticBatcher::sortedByFacing(const PrimitiveMesh& mesh,
                                            std::vector<StaticBatch::FacingRun>& runs) {
    std::vector<BatchVertex> verts;
    verts.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices)
        verts.push_back({v.position.x,
                         v.position.y,
                         v.position.z,
                         v.normal.x,
                         v.normal.y,
                         v.normal.z,
                         v.uv.x,
                         v.uv.y,
                         {},
                         {}});
    runs = sortByFacing(verts, 0, static_cast<GLsizei>(verts.size()));
    PrimitiveMesh out{{}, mesh.boundsMin, mesh.boundsMax};
    out.vertices.reserve(verts.size());
    for (const BatchVertex& b : verts)
        out.vertices.push_back({{b.px, b.py, b.pz}, {b.nx, b.ny, b.nz}, {b.u, b.v}});
    return out;
}

// Colour, emission and tiling go into the vertices, which lets members that differ in them share a
// batch. Emission is cut off at 1 by the byte format.
void StaticBatcher::appendMesh(std::vector<BatchVertex>& out, const PrimitiveMesh& mesh, const Mat4& world,
                               const Material& mat) {
    float nm[9];
    normalMatrix3(world, nm);
    bool mirrored = mirrors(world);
    uint8_t col[4] = {toByte(mat.color.r), toByte(mat.color.g), toByte(mat.color.b), toByte(mat.color.a)};
    uint8_t emi[4] = {toByte(mat.emission.r), toByte(mat.emission.g), toByte(mat.emission.b), 255};
    size_t base = out.size();
    for (const MeshVertex& v : mesh.vertices) {
        Vec3 p = world.transformPoint(v.position);
        const Vec3& l = v.normal;
        // The matrix is stored by columns, so x takes elements 0, 3 and 6.
        Vec3 n =
            normalize(Vec3{nm[0] * l.x + nm[3] * l.y + nm[6] * l.z, nm[1] * l.x + nm[4] * l.y + nm[7] * l.z,
                           nm[2] * l.x + nm[5] * l.y + nm[8] * l.z});
        BatchVertex b{p.x, p.y, p.z, n.x, n.y, n.z, v.uv.x * mat.tiling.x, v.uv.y * mat.tiling.y, {}, {}};
        std::copy(col, col + 4, b.color);
        std::copy(emi, emi + 4, b.emission);
        out.push_back(b);
    }
    // Only the vertices added by this call are turned. Without it frontNormal() would put mirrored
    // members into the opposite facing group.
    if (mirrored) // a mirroring scale turns the winding; turn it back
        for (size_t i = base; i + 2 < out.size(); i += 3)
            std::swap(out[i + 1], out[i + 2]);
}

void StaticBatcher::build(Scene& scene) {
    clear();
    m_sceneId = scene.id();
    std::map<std::tuple<std::string, bool, bool>, StaticBatch*> byKey;
    for (Component* c : scene.allComponents()) {
        auto* r = dynamic_cast<MeshRenderer*>(c);
        if (!r || !batchable(*r)) continue;
        std::string tex = r->material.hasTexture ? r->material.texture : "";
        // Only what cannot be stored per vertex separates batches.
        auto key = std::make_tuple(tex, r->material.unlit, r->castShadows);
        StaticBatch*& b = byKey[key];
        if (!b) {
            m_batches.push_back(std::make_unique<StaticBatch>());
            b = m_batches.back().get();
            b->texture = tex;
            b->unlit = r->material.unlit;
            b->castShadows = r->castShadows;
        }
        // Hidden members are recorded as well, so that refresh() can bring them in later without a
        // new build().
        b->members.push_back({r, r->isActiveAndEnabled()});
        m_members.insert(r);
    }
    for (auto& b : m_batches)
        rebuild(*b);
}

void StaticBatcher::clear() {
    ++m_generation;
    m_batches.clear();
    m_members.clear();
    m_sceneId = 0;
}

// Watches only whether members are shown. A moved member or an altered material is picked up when
// something else has its batch rebuilt.
void StaticBatcher::refresh(bool upload) {
    for (auto& b : m_batches) {
        bool changed = false;
        for (auto& m : b->members) {
            bool shown = m.renderer->isActiveAndEnabled();
            if (shown != m.shown) {
                m.shown = shown;
                changed = true;
            }
        }
        if (changed) rebuild(*b);
    }
}

void StaticBatcher::rebuild(StaticBatch& b) {
    ++m_generation;
    struct Item {
        long long cell;
        const MeshRenderer* r;
        Mat4 world;
        Aabb box;
    };
    std::vector<Item> items;
    items.reserve(b.members.size());
    for (auto& m : b.members) {
        if (!m.shown) continue;
        const PrimitiveMesh* mesh = primitiveMesh(m.renderer->mesh);
        Mat4 w = m.renderer->object().worldMatrix();
        Aabb box = Aabb::transformed(w, mesh->boundsMin, mesh->boundsMax);
        Vec3 c = (box.min + box.max) * 0.5f;
        long long cx = static_cast<long long>(std::floor(c.x / kCellSize));
        long long cz = static_cast<long long>(std::floor(c.z / kCellSize));
        // Packs both cell numbers into one key, x above z. The mask stops the sign bits of a
        // negative z from disturbing x: cells 2 and -1 give 0x2ffffffff.
        items.push_back({(cx << 32) ^ (cz & 0xffffffffLL), m.renderer, w, box});
    }
    // Brings the members of a cell together for the chunk loop; being stable, it keeps their scene
    // order within the cell.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& c) { return a.cell < c.cell; });
    b.vertices.clear();
    b.chunks.clear();
    b.occluders.clear();
    for (const Item& it : items) {
        StaticBatch::Occluder o;
        if (occluderOf(it.r->mesh, it.world, it.box, o)) b.occluders.push_back(o);
    }
    // Each pass takes one stretch of equal cells. Members are assigned by their centre, so the
    // merged bounds may reach beyond the cell.
    for (size_t i = 0; i < items.size();) {
        StaticBatch::Chunk ch{items[i].box, static_cast<GLint>(b.vertices.size()), 0};
        size_t j = i;
        for (; j < items.size() && items[j].cell == items[i].cell; ++j) {
            appendMesh(b.vertices, *primitiveMesh(items[j].r->mesh), items[j].world, items[j].r->material);
            ch.bounds.merge(items[j].box);
        }
        ch.count = static_cast<GLsizei>(b.vertices.size()) - ch.first;
        ch.runs = sortByFacing(b.vertices, ch.first, ch.count);
        b.chunks.push_back(std::move(ch));
        i = j;
    }
    // The old mesh goes even when no member is shown, which leaves the batch with no mesh and no
    // chunks.
    b.mesh.reset();
    if (m_upload && !b.vertices.empty()) {
        b.mesh = std::make_unique<GpuMesh>(b.vertices);
        // Once uploaded, the CPU copy is released, and shrink_to_fit is there because clear alone
        // keeps the capacity. Without upload the vertices stay readable here.
        b.vertices.clear();
        b.vertices.shrink_to_fit();
    }
}

} // namespace eng
