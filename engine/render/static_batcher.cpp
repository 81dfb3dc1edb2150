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

bool batchable(const MeshRenderer& r) {
    return r.isStatic && !r.material.transparent && r.material.color.a >= 0.999f && primitiveMesh(r.mesh);
}
} // namespace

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
        Vec3 n =
            normalize(Vec3{nm[0] * l.x + nm[3] * l.y + nm[6] * l.z, nm[1] * l.x + nm[4] * l.y + nm[7] * l.z,
                           nm[2] * l.x + nm[5] * l.y + nm[8] * l.z});
        BatchVertex b{p.x, p.y, p.z, n.x, n.y, n.z, v.uv.x * mat.tiling.x, v.uv.y * mat.tiling.y, {}, {}};
        std::copy(col, col + 4, b.color);
        std::copy(emi, emi + 4, b.emission);
        out.push_back(b);
    }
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
        auto key = std::make_tuple(tex, r->material.unlit, r->castShadows);
        StaticBatch*& b = byKey[key];
        if (!b) {
            m_batches.push_back(std::make_unique<StaticBatch>());
            b = m_batches.back().get();
            b->texture = tex;
            b->unlit = r->material.unlit;
            b->castShadows = r->castShadows;
        }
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
        items.push_back({(cx << 32) ^ (cz & 0xffffffffLL), m.renderer, w, box});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& c) { return a.cell < c.cell; });
    b.vertices.clear();
    b.chunks.clear();
    for (size_t i = 0; i < items.size();) {
        StaticBatch::Chunk ch{items[i].box, static_cast<GLint>(b.vertices.size()), 0};
        size_t j = i;
        for (; j < items.size() && items[j].cell == items[i].cell; ++j) {
            appendMesh(b.vertices, *primitiveMesh(items[j].r->mesh), items[j].world, items[j].r->material);
            ch.bounds.merge(items[j].box);
        }
        ch.count = static_cast<GLsizei>(b.vertices.size()) - ch.first;
        b.chunks.push_back(ch);
        i = j;
    }
    b.mesh.reset();
    if (m_upload && !b.vertices.empty()) {
        b.mesh = std::make_unique<GpuMesh>(b.vertices);
        b.vertices.clear();
        b.vertices.shrink_to_fit();
    }
}

} // namespace eng
