// StaticBatcher: merges the static mesh renderers of a scene (MeshRenderer::isStatic) into a
// few large vertex buffers, one per texture and lighting mode, split into spatial chunks
// that are culled one by one. Colour, emission and tiling are baked into the vertices, so a
// static object must not move or change its material after the scene starts; showing or
// hiding one (its object's active flag, the renderer's enabled flag) rebuilds its batch.
// Transparent materials are never batched. The GPU upload needs a current GL context.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/frustum.h"
#include "engine/render/gpu_mesh.h"

namespace eng {

class MeshRenderer;
class Scene;
struct Material;

/// One static batch: the renderers it holds and, once built, their merged vertices.
struct StaticBatch {
    std::string texture; ///< "" for none
    bool unlit = false;
    bool castShadows = true;
    struct Member {
        MeshRenderer* renderer;
        bool shown;
    };
    std::vector<Member> members;
    /// A run of a chunk's triangles grouped by the way they face, so that a run turned away
    /// from the eye can be left out of the draw (its triangles would be culled as back faces).
    struct FacingRun {
        enum class Kind : uint8_t {
            Any,  ///< faces every way, or degenerate: always drawn
            Axis, ///< every triangle faces exactly along AXIS (+ when POSITIVE); LIMIT is the
                  ///< lowest of their planes for a positive run, the highest for a negative one
            Cone, ///< every normal is within CONE_ANGLE (radians) of CONE_AXIS, and every
                  ///< vertex within RADIUS of CENTRE
        };
        GLint first = 0;
        GLsizei count = 0;
        Kind kind = Kind::Any;
        int axis = 0;
        bool positive = false;
        float limit = 0;
        Vec3 coneAxis{}, centre{};
        float coneAngle = 0, radius = 0;
        Aabb bounds{}; ///< round every vertex of the run
        /// Every vertex of the run has the normal NORMAL (flat faces of one facing): turned from
        /// the light, none of it is lit, so none of it needs the shadow map.
        bool oneNormal = false;
        Vec3 normal{};
        /// True when the eye at EYE sees none of the run's triangles from the front. SLACK
        /// (metres) allows for faces leaning off their axis by a rounding error.
        bool turnedAwayFrom(const Vec3& eye, float slack) const;
    };
    struct Chunk {
        Aabb bounds;
        GLint first;
        GLsizei count;
        std::vector<FacingRun> runs{}; ///< first to first + count cut by facing, in that order
    };
    std::vector<Chunk> chunks; ///< vertex ranges of the shown members, by cell
    /// The shown members big enough to hide what stands behind them (facades, walls,
    /// pavements): solid boxes, and one-sided flat quads and planes, in world space.
    struct Occluder {
        bool face = false; ///< a one-sided face (CORNERS, FRONT), else the unit box moved by WORLD
        Mat4 world;
        Vec3 corners[4]{}; ///< round the face's edge
        Vec3 front{};      ///< the side it is drawn from (not culled as a back face)
        Aabb box;          ///< round it in the world
    };
    std::vector<Occluder> occluders;
    std::vector<BatchVertex> vertices; ///< CPU copy until uploaded
    std::unique_ptr<GpuMesh> mesh;
};

class StaticBatcher {
  public:
    /// Side of the square cells (metres) that chunks are cut along.
    static constexpr float kCellSize = 32;
    /// Side of the squares (metres) a chunk's facings are cut into, each a run of its own.
    static constexpr float kPieceSize = 8;

    /// Replaces the batches with those of SCENE's static renderers.
    void build(Scene& scene);
    /// Drops every batch (scene unloading).
    void clear();
    /// Rebuilds the batches whose members were shown or hidden since they were built; with
    /// UPLOAD false only the CPU vertices are remade.
    void refresh(bool upload = true);
    /// The scene the batches belong to (0: none).
    unsigned sceneId() const { return m_sceneId; }
    /// True when R belongs to a batch (the renderer then skips drawing it alone).
    bool batched(const MeshRenderer* r) const { return m_members.count(r) != 0; }
    const std::vector<std::unique_ptr<StaticBatch>>& batches() const { return m_batches; }
    /// Changes whenever a batch is built, rebuilt or dropped (what was drawn from them is stale).
    unsigned generation() const { return m_generation; }
    /// Whether built batches are sent to the GPU (off for tests without GL).
    void setUpload(bool on) { m_upload = on; }

    /// Appends MESH moved by WORLD, with MATERIAL's colour, emission and tiling baked in.
    static void appendMesh(std::vector<BatchVertex>& out, const PrimitiveMesh& mesh, const Mat4& world,
                           const Material& material);
    /// Reorders the triangles of VERTS[first, first + count) by the way they face (the
    /// triangles of one facing keep their order) and returns the runs.
    static std::vector<StaticBatch::FacingRun> sortByFacing(std::vector<BatchVertex>& verts, GLint first,
                                                            GLsizei count);
    /// MESH with its triangles reordered as sortByFacing orders a chunk's; RUNS gets the runs.
    static PrimitiveMesh sortedByFacing(const PrimitiveMesh& mesh, std::vector<StaticBatch::FacingRun>& runs);
    /// How far a face counted as facing along an axis may lean off it: its normal's other
    /// components are below this.
    static constexpr float kAxisLean = 1e-5f;
    /// A box hides what is behind it for the frame's occlusion test when two of its world
    /// extents reach this (metres): buildings and walls, not kerbs, posts or benches.
    static constexpr float kOccluderSize = 2.0f;

  private:
    void rebuild(StaticBatch& b);

    std::vector<std::unique_ptr<StaticBatch>> m_batches;
    std::unordered_set<const MeshRenderer*> m_members;
    unsigned m_sceneId = 0;
    unsigned m_generation = 0;
    bool m_upload = true;
};

} // namespace eng
