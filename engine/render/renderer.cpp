#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_file.h"
#include "engine/render/camera.h"
#include "engine/render/caster_forecast.h"
#include "engine/render/display.h"
#include "engine/render/edge_filter.h"
#include "engine/render/finished_frames.h"
#include "engine/render/frustum.h"
#include "engine/render/gl.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/normal_matrix.h"
#include "engine/render/occlusion_buffer.h"
#include "engine/render/png_writer.h"
#include "engine/render/quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_target.h"
#include "engine/render/shader_sources.h"
#include "engine/render/shadow_cache.h"
#include "engine/render/shadow_region.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/static_batcher.h"
#include "engine/render/texture_cache.h"
#include "engine/render/texture_library.h"
#include "engine/render/texture_residency.h"
#include "engine/render/view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/text3d.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_renderer.h"

namespace eng {

namespace {

/// The render-relevant components of one scene, gathered again when its structure changes.
struct SceneParts {
    unsigned sceneId = 0;
    size_t componentCount = static_cast<size_t>(-1);
    std::vector<MeshRenderer*> meshes;
    std::vector<Light*> lights;
    std::vector<Camera*> cameras;
    std::vector<LensFlare*> flares;
    std::vector<Text3D*> texts;
    std::vector<RenderSettings*> settings;
    std::vector<Canvas*> canvases;
    std::vector<ScreenTexture*> screenTextures;

    void refresh(Scene& s) {
        const auto& comps = s.allComponents();
        if (s.id() == sceneId && comps.size() == componentCount) return;
        sceneId = s.id();
        componentCount = comps.size();
        meshes.clear();
        lights.clear();
        cameras.clear();
        flares.clear();
        texts.clear();
        settings.clear();
        canvases.clear();
        screenTextures.clear();
        for (Component* c : comps) {
            if (auto* m = dynamic_cast<MeshRenderer*>(c))
                meshes.push_back(m);
            else if (auto* l = dynamic_cast<Light*>(c))
                lights.push_back(l);
            else if (auto* cam = dynamic_cast<Camera*>(c))
                cameras.push_back(cam);
            else if (auto* f = dynamic_cast<LensFlare*>(c))
                flares.push_back(f);
            else if (auto* t = dynamic_cast<Text3D*>(c))
                texts.push_back(t);
            else if (auto* r = dynamic_cast<RenderSettings*>(c))
                settings.push_back(r);
            else if (auto* cv = dynamic_cast<Canvas*>(c))
                canvases.push_back(cv);
            else if (auto* st = dynamic_cast<ScreenTexture*>(c))
                screenTextures.push_back(st);
        }
    }
};

struct DrawItem {
    const GpuMesh* mesh;
    GLuint texture;
    Mat4 world;
    const MeshRenderer* renderer;
    Aabb box;       ///< world bounds
    float distance; ///< from the camera, for sorting transparent items
    bool glow;      ///< the texture keeps its glow in alpha
};

Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

} // namespace

struct Renderer::Impl {
    Display& display;
    GlProgram litPrograms[2][3]; ///< [shadows][plain, textured, textured with glow in alpha]
    GlProgram depth, sky;
    GlProgram shadowCopy = ShadowCache::makeCopyProgram(); ///< shared by every shadow cache made
    EdgeFilter edgeFilter;
    std::map<std::string, std::unique_ptr<GpuMesh>, std::less<>> meshes;
    /// Each single mesh's triangles, grouped by the way they face in the mesh's own space.
    std::map<const GpuMesh*, std::vector<StaticBatch::FacingRun>> meshRuns;
    std::vector<GLint> itemFirsts;
    std::vector<GLsizei> itemCounts;
    TextureCache textures;
    TextureResidency residency;
    SpriteBatch sprites;
    StaticBatcher batcher;
    std::unique_ptr<RenderTarget> sceneTarget;   ///< only when the scene is scaled or multisampled
    std::unique_ptr<RenderTarget> resolveTarget; ///< single-sampled copy of a multisampled scene
    std::unique_ptr<ShadowCache> shadowMap;
    ShadowRegion shadowRegion;
    CasterForecast casterForecast;
    std::vector<PlacedCaster> aheadCasters; ///< what the map drawn ahead holds, where
    bool aheadDrawn = false;
    GLuint worldSampler = 0, uiSampler = 0, flatSampler = 0, textSampler = 0;
    GLuint emptyVao = 0;
    std::unique_ptr<UiRenderer> ui;
    int appliedQuality = -1;
    bool softwareGl = false;
    bool filterForMsaa = false;     ///< levels with MSAA get the edge filter instead, those without none
    bool useEdgeFilter = false;     ///< this frame's scene goes through the edge filter
    bool cullTurnedAway = true;     ///< faces turned from the eye, static runs out of view: left out
    bool cullHidden = true;         ///< what lies wholly behind static boxes and facades: left out
    bool unshadowedDarkSide = true; ///< static faces turned from the light: drawn without shadows
    OcclusionBuffer occlusion;
    bool splitOpaquePass = false; ///< the opaque pass goes to the rasterizer in two halves
    float maxAnisotropy = 1;
    bool frameDrawn = false;
    int frameW = 0, frameH = 0;
    long long drawnAtPresent = 0;
    std::vector<GuiLabelCommand> lastGuiLabels; ///< for drawing the last frame again
    SceneParts parts[2];
    RenderStats stats;
    std::vector<GLint> firsts;
    std::vector<GLsizei> counts;
    std::vector<GLint> darkFirsts; ///< static runs turned from the light, in a frame with shadows
    std::vector<GLsizei> darkCounts;
    bool warnedMesh = false;
    GlProgram* current = nullptr; ///< the lit program in use
    struct OpaqueDraw {
        float distance;
        const StaticBatch* batch; ///< a chunk of this batch...
        const StaticBatch::Chunk* chunk;
        const DrawItem* item; ///< ...or a single mesh
    };
    std::vector<OpaqueDraw> opaqueOrder;

    explicit Impl(Display& d)
        : display(d),
          litPrograms{
              {GlProgram("lit", shaders::kLitVertex, shaders::kLitFragment),
               GlProgram("lit+texture", shaders::kLitVertex, shaders::kLitFragment, "#define TEXTURED 1\n"),
               GlProgram("lit+glow", shaders::kLitVertex, shaders::kLitFragment,
                         "#define TEXTURED 1\n#define GLOW 1\n")},
              // Linked on the first frame with shadows: a run at the levels without them
              // never pays for their compiled code.
              {GlProgram::deferred("lit+shadows", shaders::kLitVertex, shaders::kLitFragment,
                                   "#define SHADOWS 1\n", bindTextureUnits),
               GlProgram::deferred("lit+shadows+texture", shaders::kLitVertex, shaders::kLitFragment,
                                   "#define SHADOWS 1\n#define TEXTURED 1\n", bindTextureUnits),
               GlProgram::deferred("lit+shadows+glow", shaders::kLitVertex, shaders::kLitFragment,
                                   "#define SHADOWS 1\n#define TEXTURED 1\n#define GLOW 1\n",
                                   bindTextureUnits)}},
          depth(GlProgram::deferred("depth", shaders::kDepthVertex, shaders::kDepthFragment)),
          sky("sky", shaders::kSkyVertex, shaders::kSkyFragment) {
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        std::string rendererName = name ? name : "";
        softwareGl = rendererName.find("llvmpipe") != std::string::npos ||
                     rendererName.find("softpipe") != std::string::npos ||
                     rendererName.find("Software") != std::string::npos;
        filterForMsaa = softwareGl;
        // A software rasterizer's window shows a frame only once it is wholly drawn, and starts
        // drawing a batch of work only when it is handed over: without a handover mid-frame,
        // every triangle would be set up before the first pixel is drawn. Offscreen, the next
        // frame's setup overlaps this frame's drawing already, and a handover only costs the
        // rasterizer a store and reload of every tile.
        splitOpaquePass = softwareGl && !display.offscreen();
        for (std::string_view n : primitiveMeshNames()) {
            std::vector<StaticBatch::FacingRun> runs;
            auto mesh = std::make_unique<GpuMesh>(StaticBatcher::sortedByFacing(*primitiveMesh(n), runs));
            meshRuns[mesh.get()] = std::move(runs);
            meshes.emplace(std::string(n), std::move(mesh));
        }
        glGenSamplers(1, &worldSampler);
        glSamplerParameteri(worldSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(worldSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glGenSamplers(1, &uiSampler);
        glSamplerParameteri(uiSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(uiSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(uiSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(uiSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenSamplers(1, &flatSampler);
        glSamplerParameteri(flatSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(flatSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(flatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(flatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenSamplers(1, &textSampler);
        glSamplerParameteri(textSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(textSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(textSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(textSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &maxAnisotropy);
        while (glGetError() != GL_NO_ERROR) {
        } // drivers without anisotropy say so here; it is then simply not used
        glGenVertexArrays(1, &emptyVao);
        ui = std::make_unique<UiRenderer>(textures, sprites, uiSampler, flatSampler, textSampler);
        for (GlProgram& p : litPrograms[0]) {
            p.use();
            bindTextureUnits(p);
        }
    }

    static void bindTextureUnits(GlProgram& p) {
        glUniform1i(p.loc("uTex"), 0);
        glUniform1i(p.loc("uShadowMap"), 1);
    }

    ~Impl() {
        glDeleteSamplers(1, &worldSampler);
        glDeleteSamplers(1, &uiSampler);
        glDeleteSamplers(1, &flatSampler);
        glDeleteSamplers(1, &textSampler);
        glDeleteVertexArrays(1, &emptyVao);
    }

    // ---- quality and targets ----

    void applyQuality(int w, int h) {
        int level = Quality::level();
        const QualityLevel& q = Quality::settings(level);
        int sw = std::max(1, static_cast<int>(std::lround(w * q.resolutionScale)));
        int sh = std::max(1, static_cast<int>(std::lround(h * q.resolutionScale)));
        if (level != appliedQuality) {
            // The new level's shadow maps and targets (over 30 MiB at 5) must not come on top
            // of what a software rasterizer still holds for finished frames (10 MiB less at
            // the switch to 5).
            if (softwareGl && appliedQuality >= 0) releaseFinishedFrames();
            appliedQuality = level;
            // Trilinear and anisotropic filtering only where the frame budget has room for
            // them: the multisampled levels on a GPU. A software rasterizer pays for every
            // extra texel fetch, so its high levels differ by edges and shadows instead.
            bool gpuBudget = q.msaaSamples > 0 && !filterForMsaa;
            GLint minF = !q.linearFiltering ? GL_NEAREST_MIPMAP_NEAREST
                         : gpuBudget        ? GL_LINEAR_MIPMAP_LINEAR
                                            : GL_LINEAR_MIPMAP_NEAREST;
            glSamplerParameteri(worldSampler, GL_TEXTURE_MIN_FILTER, minF);
            glSamplerParameteri(worldSampler, GL_TEXTURE_MAG_FILTER,
                                q.linearFiltering ? GL_LINEAR : GL_NEAREST);
            if (maxAnisotropy > 1)
                glSamplerParameterf(worldSampler, GL_TEXTURE_MAX_ANISOTROPY,
                                    q.anisotropic && gpuBudget ? std::min(8.0f, maxAnisotropy) : 1.0f);
            // A software rasterizer pays for every texel of the moving casters redrawn into the
            // map each frame: its level 4 keeps level 3's map, smoothing edges instead (the menu
            // at level 4 from about 20 to 16 ms a frame, and 12 MiB less), and level 5 has
            // finer shadows than 3 and 4 (see the quality table for why not a GPU's).
            int mapSize = filterForMsaa ? q.softwareShadowMapSize : q.shadowMapSize;
            if (!q.shadows)
                shadowMap.reset();
            else if (!shadowMap || shadowMap->size() != mapSize)
                shadowMap = std::make_unique<ShadowCache>(mapSize, filterForMsaa ? 2 : 1, shadowCopy);
            aheadDrawn = false;
            sceneTarget.reset();
        }
        // Smooth edges on a GPU: MSAA where the level has it, else the edge filter. A software
        // rasterizer gets the filter only in place of MSAA: there, a pass that reads the scene's
        // texture makes the driver wait, in that draw, for every pixel queued before it, so
        // the game's own work of the frame can no longer overlap the rasterizing, and a level
        // without MSAA would lose a third of its frame rate to it.
        bool filter = q.smoothEdges && (q.msaaSamples > 0 ? filterForMsaa : !filterForMsaa);
        int samples = filter ? 0 : q.msaaSamples;
        bool direct = samples == 0 && !filter && sw == w && sh == h;
        if (direct) {
            sceneTarget.reset();
            resolveTarget.reset();
        } else if (!sceneTarget || sceneTarget->width() != sw || sceneTarget->height() != sh ||
                   sceneTarget->samples() != samples)
            sceneTarget = std::make_unique<RenderTarget>(sw, sh, samples);
        useEdgeFilter = filter && sw == w && sh == h;
    }

    // ---- gathering ----

    std::vector<Scene*> scenes() {
        Runtime& rt = Runtime::get();
        return {&rt.persistentScene(), rt.activeScene()};
    }

    Camera* pickCamera() {
        Camera* best = nullptr;
        for (auto& p : parts)
            for (Camera* c : p.cameras)
                if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
        return best;
    }

    const GpuMesh* meshFor(const MeshRenderer& r) {
        auto it = meshes.find(r.mesh);
        if (it != meshes.end()) return it->second.get();
        if (!warnedMesh) {
            logEngine("mesh '" + r.mesh + "' on '" + r.object().path() +
                      "' is not a primitive; it is not drawn");
            warnedMesh = true;
        }
        return nullptr;
    }

    // ---- 3D ----

    struct LightSetup {
        Vec3 direction{0, -1, 0};
        Vec3 color{0, 0, 0};
        Vec3 ambient{0.5f, 0.5f, 0.5f};
        bool shadows = false;
    };

    struct ShadowRead {
        GLuint texture = 0;
        Mat4 lightVp; ///< the light's view-projection the map was drawn under
    };

    /// Draws the shadow map for view V and says which map the lit pass reads. The static
    /// casters' depth is kept from frame to frame while the region stays put; the moving
    /// casters (CASTERS) are drawn over it every frame. Where the cache keeps several maps
    /// (a software rasterizer) they are drawn where they will be next frame, into a map the
    /// next frame reads, unless the forecast drawn for this frame has not held.
    ShadowRead drawShadowMap(const ViewSetup& v, Vec3 lightDir, const std::vector<DrawItem>& casters) {
        Mat4 lightVp = shadowRegion.update(v, lightDir, shadowMap->size());
        Frustum fr(lightVp);
        shadowMap->resetCounts();
        depth.use();
        glUniformMatrix4fv(depth.loc("uViewProj"), 1, GL_FALSE, lightVp.data());
        Mat4 id;
        glUniformMatrix4fv(depth.loc("uModel"), 1, GL_FALSE, id.data());
        bool staticDrawn = false;
        if (shadowMap->staticStale(shadowRegion.version(), batcher.generation())) {
            // The static depth is the largest piece of work a frame queues (every static caster,
            // both faces, over the whole map): on a software rasterizer it must not come on top
            // of what the driver still holds for the frames before it (2 to 3 MiB off the peak
            // at level 5). Those frames are slow already (both live maps get the whole depth
            // copied): with the wait they took as long as without it, within the noise.
            if (softwareGl) releaseFinishedFrames();
            shadowMap->beginStatic(shadowRegion.version(), batcher.generation());
            beginCasters();
            for (auto& b : batcher.batches()) {
                if (!b->castShadows || !b->mesh) continue;
                firsts.clear();
                counts.clear();
                for (auto& ch : b->chunks)
                    if (fr.intersects(ch.bounds)) {
                        firsts.push_back(ch.first);
                        counts.push_back(ch.count);
                    }
                if (firsts.empty()) continue;
                b->mesh->bind();
                glMultiDrawArrays(GL_TRIANGLES, firsts.data(), counts.data(),
                                  static_cast<GLsizei>(firsts.size()));
                ++stats.drawCalls;
            }
            stats.shadowStaticDrawn = true;
            staticDrawn = true;
        }
        placedNow.clear();
        for (const DrawItem& d : casters)
            if (fr.intersects(d.box)) placedNow.push_back({d.renderer, d.box, d.mesh, d.world});

        bool ahead = shadowMap->liveMaps() > 1;
        // A texel and a half: a shadow that close to its place for one frame cannot be told
        // from the exact one (a wheel's bounce on its spring is about that much).
        float tolerance = shadowRegion.step() * 24.0f / static_cast<float>(shadowMap->size());
        // A new region or static set has redrawn the static depth: the map drawn ahead holds
        // the old one.
        if (!ahead || !aheadDrawn || staticDrawn ||
            !forecastHolds(aheadCasters, placedCasters(placedNow), tolerance)) {
            stats.shadowForecastMissed = ahead;
            drawLive(placedNow, lightVp);
        }
        ShadowRead read{shadowMap->texture(), shadowMap->lightViewProjection()};
        if (ahead) {
            placedNext.clear();
            for (const DrawItem& d : casters) {
                Mat4 next = casterForecast.advance(d.renderer, d.world);
                const PrimitiveMesh* pm = primitiveMesh(d.renderer->mesh);
                Aabb box = Aabb::transformed(next, pm->boundsMin, pm->boundsMax);
                if (fr.intersects(box)) placedNext.push_back({d.renderer, box, d.mesh, next});
            }
            casterForecast.endFrame();
            drawLive(placedNext, lightVp);
            aheadCasters = placedCasters(placedNext);
            aheadDrawn = true;
        }
        stats.shadows = true;
        stats.shadowTexelsCopied = shadowMap->texelsCopied();
        return read;
    }

    struct LiveCaster {
        const MeshRenderer* renderer;
        Aabb box;
        const GpuMesh* mesh;
        Mat4 world;
    };
    std::vector<LiveCaster> placedNow, placedNext;

    static std::vector<PlacedCaster> placedCasters(const std::vector<LiveCaster>& casters) {
        std::vector<PlacedCaster> out;
        out.reserve(casters.size());
        for (const LiveCaster& c : casters)
            out.push_back({c.renderer, c.box});
        return out;
    }

    /// Draws a live map: the static depth under CASTERS, then CASTERS (all inside the light's
    /// LIGHTVP), and makes it the map the cache names.
    void drawLive(const std::vector<LiveCaster>& casters, const Mat4& lightVp) {
        shadowMap->beginLive();
        depth.use();
        beginCasters();
        stats.shadowCasters = 0;
        for (const LiveCaster& c : casters) {
            glUniformMatrix4fv(depth.loc("uModel"), 1, GL_FALSE, c.world.data());
            c.mesh->bind();
            glDrawArrays(GL_TRIANGLES, 0, c.mesh->vertexCount());
            shadowMap->noteCaster(c.box, lightVp);
            ++stats.drawCalls;
            ++stats.shadowCasters;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        shadowMap->endLive(lightVp);
    }

    /// State for drawing casters into a bound shadow map: both faces, pushed back a little.
    void beginCasters() {
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
    }

    void setMaterial(GlProgram& p, const MeshRenderer& r, const Mat4& world) {
        const Material& m = r.material;
        float nm[9];
        normalMatrix3(world, nm);
        glUniformMatrix4fv(p.loc("uModel"), 1, GL_FALSE, world.data());
        glUniformMatrix3fv(p.loc("uNormalMat"), 1, GL_FALSE, nm);
        glUniform2f(p.loc("uTiling"), m.tiling.x, m.tiling.y);
        glUniform1f(p.loc("uUnlit"), m.unlit ? 1.0f : 0.0f);
        glVertexAttrib4f(3, m.color.r, m.color.g, m.color.b, m.color.a);
        glVertexAttrib4f(4, m.emission.r, m.emission.g, m.emission.b, 1);
        glFrontFace(mirrors(world) ? GL_CCW : GL_CW);
    }

    /// Binds the program for a draw with TEXTURE (plain colour for the white texture; GLOW:
    /// the texture keeps its glow in alpha).
    GlProgram& useLit(bool shadows, GLuint texture, bool glow) {
        GlProgram& p = litPrograms[shadows ? 1 : 0][texture == textures.white() ? 0 : glow ? 2 : 1];
        if (current != &p) {
            p.use();
            current = &p;
        }
        return p;
    }

    /// Draws one single mesh with its material (texture bound unless it is BOUND already), seen
    /// from V.
    void drawItem(bool shadows, const DrawItem& d, GLuint& bound, const ViewSetup& v) {
        GlProgram& p = useLit(shadows, d.texture, d.glow);
        if (d.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, d.texture);
            bound = d.texture;
        }
        setMaterial(p, *d.renderer, d.world);
        d.mesh->bind();
        if (facingRunsOf(d, v))
            glMultiDrawArrays(GL_TRIANGLES, itemFirsts.data(), itemCounts.data(),
                              static_cast<GLsizei>(itemFirsts.size()));
        else {
            glDrawArrays(GL_TRIANGLES, 0, d.mesh->vertexCount());
            stats.triangles += d.mesh->vertexCount() / 3;
        }
        glFrontFace(GL_CW);
        ++stats.drawCalls;
    }

    /// Puts the runs of D's mesh that can face the eye of V into itemFirsts / itemCounts, as
    /// the static chunks' runs are queued; false to draw the whole mesh instead. Whether the eye
    /// is in front of a face's plane holds the same in the mesh's own space, so the runs are
    /// tested there, against the eye moved by the inverse of the mesh's placement.
    bool facingRunsOf(const DrawItem& d, const ViewSetup& v) {
        auto it = meshRuns.find(d.mesh);
        if (!cullTurnedAway || v.orthographic || it == meshRuns.end() || mirrors(d.world)) return false;
        const PrimitiveMesh* pm = primitiveMesh(d.renderer->mesh);
        itemFirsts.clear();
        itemCounts.clear();
        queueShownRuns(it->second, {pm->boundsMin, pm->boundsMax},
                       d.world.inverse().transformPoint(v.position), true, nullptr, itemFirsts, itemCounts);
        return true;
    }

    /// Where a frame with shadows puts the static runs whose every normal is turned from the
    /// light (TOWARDLIGHT points at it): their diffuse light is zero, so the shadow map cannot
    /// change a pixel of them, and they are drawn without it.
    struct DarkSide {
        Vec3 towardLight;
        std::vector<GLint>* firsts;
        std::vector<GLsizei>* counts;
    };
    /// How far below zero (a cosine) a run's normal must turn from the light to count as turned
    /// from it, so that the shader's own rounding cannot light it.
    static constexpr float kTurnedFromLight = 1e-4f;

    /// Queues the runs of a static chunk or a single mesh (inside BOUNDS) that can show from
    /// EYE into FIRSTS / COUNTS, those that meet as one. A run turned wholly from the eye (when
    /// FACING) or wholly outside the view frustum FR (when given) would be culled anyway, but a
    /// software rasterizer would first shade and set up every one of its vertices and triangles
    /// on the main thread.
    void queueShownRuns(const std::vector<StaticBatch::FacingRun>& runs, const Aabb& bounds, Vec3 eye,
                        bool facing, const Frustum* fr, std::vector<GLint>& firsts,
                        std::vector<GLsizei>& counts, const OcclusionBuffer* occ = nullptr,
                        const DarkSide* dark = nullptr) {
        // A face leaning off its axis by the batcher's allowance turns the other way at most
        // that much of the distance from its plane sooner.
        Vec3 centre = (bounds.min + bounds.max) * 0.5f;
        float reach = length(eye - centre) + length(bounds.max - bounds.min) * 0.5f;
        float slack = 2 * StaticBatcher::kAxisLean * reach + 1e-3f;
        for (const StaticBatch::FacingRun& run : runs) {
            if (facing && run.turnedAwayFrom(eye, slack)) {
                stats.trianglesTurnedAway += run.count / 3;
                continue;
            }
            if (fr && !fr->intersects(run.bounds)) {
                stats.trianglesOutside += run.count / 3;
                continue;
            }
            if (occ && occ->hidden(run.bounds)) {
                stats.trianglesHidden += run.count / 3;
                continue;
            }
            bool fromLight = dark && run.oneNormal && dot(run.normal, dark->towardLight) < -kTurnedFromLight;
            std::vector<GLint>& fs = fromLight ? *dark->firsts : firsts;
            std::vector<GLsizei>& cs = fromLight ? *dark->counts : counts;
            if (!cs.empty() && fs.back() + cs.back() == run.first)
                cs.back() += run.count;
            else {
                fs.push_back(run.first);
                cs.push_back(run.count);
            }
            stats.triangles += run.count / 3;
            if (fromLight) stats.trianglesUnshadowed += run.count / 3;
        }
    }

    /// Queues the runs of CH that can show in view V (frustum FR) into firsts / counts, or,
    /// given DARK, those turned from the light into its lists.
    void addShownRuns(const StaticBatch::Chunk& ch, const ViewSetup& v, const Frustum& fr,
                      const DarkSide* dark = nullptr) {
        queueShownRuns(ch.runs, ch.bounds, v.position, !v.orthographic && cullTurnedAway,
                       cullTurnedAway ? &fr : nullptr, firsts, counts, cullHidden ? &occlusion : nullptr,
                       dark);
    }

    /// Draws this frame's occluders into the occlusion buffer: the static boxes in view FR,
    /// and the flat faces (facades, roofs, ground) in it that are turned to the eye.
    void drawOccluders(const ViewSetup& v, const Frustum& fr, int tw, int th) {
        occlusion.begin(v.viewProjection, tw, th);
        if (!cullHidden) return;
        const PrimitiveMesh* box = primitiveMesh("box");
        for (auto& b : batcher.batches())
            for (const StaticBatch::Occluder& o : b->occluders)
                if (!fr.intersects(o.box))
                    continue;
                else if (!o.face)
                    occlusion.addBox(o.world, box->boundsMin, box->boundsMax);
                else if (!v.orthographic && dot(v.position - o.corners[0], o.front) > 1e-3f)
                    occlusion.addFace(o.corners);
    }

    void drawItems(bool shadows, const std::vector<DrawItem>& items, const ViewSetup& v) {
        GLuint bound = static_cast<GLuint>(-1);
        for (const DrawItem& d : items)
            drawItem(shadows, d, bound, v);
    }

    /// The uniforms every lit draw of this frame shares; the model ones start as identity
    /// because the world-space batches come first.
    void setFrameUniforms(GlProgram& p, const ViewSetup& v, const LightSetup& ls, const RenderSettings* rs,
                          const Mat4& lightVp) {
        p.use();
        glUniformMatrix4fv(p.loc("uViewProj"), 1, GL_FALSE, v.viewProjection.data());
        glUniform3f(p.loc("uLightDir"), ls.direction.x, ls.direction.y, ls.direction.z);
        glUniform3f(p.loc("uLightColor"), ls.color.x, ls.color.y, ls.color.z);
        glUniform3f(p.loc("uAmbient"), ls.ambient.x, ls.ambient.y, ls.ambient.z);
        glUniform3f(p.loc("uCamPos"), v.position.x, v.position.y, v.position.z);
        bool fog = rs && rs->fog;
        glUniform3f(p.loc("uFog"), fog ? rs->fogStart : 0, fog ? rs->fogEnd : 1, fog ? 1.0f : 0.0f);
        Color fc = rs ? rs->fogColor : Color{};
        glUniform3f(p.loc("uFogColor"), fc.r, fc.g, fc.b);
        if (ls.shadows) glUniformMatrix4fv(p.loc("uLightViewProj"), 1, GL_FALSE, lightVp.data());
        Mat4 id;
        glUniformMatrix4fv(p.loc("uModel"), 1, GL_FALSE, id.data());
        glUniformMatrix3fv(p.loc("uNormalMat"), 1, GL_FALSE, kIdentity3);
        glUniform2f(p.loc("uTiling"), 1, 1);
    }

    void draw3D(const ViewSetup& v, int tw, int th) {
        // Light, fog and sky.
        LightSetup ls;
        Light* light = nullptr;
        for (auto& p : parts)
            for (Light* l : p.lights)
                if (!light && l->isActiveAndEnabled()) light = l;
        if (light) {
            ls.direction = normalize(light->object().forward());
            ls.color = rgb(light->color) * light->intensity;
            ls.ambient = rgb(light->ambient);
            ls.shadows = light->shadows && shadowMap;
        }
        RenderSettings* rs = nullptr;
        for (auto& p : parts)
            for (RenderSettings* s : p.settings)
                if (!rs && s->isActiveAndEnabled()) rs = s;
        Camera* cam = pickCamera();
        Color clear = rs ? rs->skyHorizon : cam->clearColor;

        // Gather single meshes in view.
        Frustum fr(v.viewProjection);
        drawOccluders(v, fr, tw, th);
        std::vector<DrawItem> opaque, transparent, casters;
        for (auto& p : parts)
            for (MeshRenderer* r : p.meshes) {
                if (!r->isActiveAndEnabled() || batcher.batched(r)) continue;
                const GpuMesh* mesh = meshFor(*r);
                if (!mesh) continue;
                const PrimitiveMesh* pm = primitiveMesh(r->mesh);
                Mat4 world = r->object().worldMatrix();
                Aabb box = Aabb::transformed(world, pm->boundsMin, pm->boundsMax);
                TextureCache::Info ti =
                    r->material.hasTexture ? textures.info(r->material.texture) : TextureCache::Info{};
                DrawItem d{mesh, ti.id ? ti.id : textures.white(), world, r, box, 0, ti.glowInAlpha};
                bool see = fr.intersects(box);
                bool seeThrough = r->material.transparent || r->material.color.a < 0.999f;
                if (ls.shadows && r->castShadows && !seeThrough) casters.push_back(d);
                if (!see) {
                    ++stats.meshesCulled;
                    continue;
                }
                stats.trianglesInView += mesh->vertexCount() / 3;
                if (cullHidden && occlusion.hidden(box)) {
                    ++stats.meshesHidden;
                    continue;
                }
                ++stats.meshesDrawn;
                if (seeThrough) {
                    d.distance = length((box.min + box.max) * 0.5f - v.position);
                    transparent.push_back(d);
                } else {
                    d.distance = length((box.min + box.max) * 0.5f - v.position);
                    opaque.push_back(d);
                }
            }
        std::sort(transparent.begin(), transparent.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

        ShadowRead shadow;
        if (ls.shadows) shadow = drawShadowMap(v, ls.direction, casters);

        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget ? sceneTarget->fbo() : 0);
        glViewport(0, 0, tw, th);
        glClearColor(clear.r, clear.g, clear.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW); // the flip into GL's right-handed eye space turns the winding
        glDisable(GL_BLEND);

        // With shadows the plain programs still draw the static faces turned from the light.
        for (GlProgram& p : litPrograms[0])
            setFrameUniforms(p, v, ls, rs, shadow.lightVp);
        if (ls.shadows)
            for (GlProgram& p : litPrograms[1])
                setFrameUniforms(p, v, ls, rs, shadow.lightVp);
        current = nullptr;
        DarkSide darkSide{-ls.direction, &darkFirsts, &darkCounts};
        if (ls.shadows) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadow.texture);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, worldSampler);

        // Opaque surfaces near to far, so that hidden pixels fail the depth test before they
        // are shaded: the static chunks in view and the single meshes, in one order. Runs of
        // chunks of one batch go out as one multi-draw.
        opaqueOrder.clear();
        for (auto& b : batcher.batches()) {
            if (!b->mesh) continue;
            for (auto& ch : b->chunks) {
                if (!fr.intersects(ch.bounds)) {
                    ++stats.chunksCulled;
                    continue;
                }
                ++stats.chunksDrawn;
                stats.trianglesInView += ch.count / 3;
                opaqueOrder.push_back(
                    {length((ch.bounds.min + ch.bounds.max) * 0.5f - v.position), b.get(), &ch, nullptr});
            }
        }
        for (const DrawItem& d : opaque)
            opaqueOrder.push_back({d.distance, nullptr, nullptr, &d});
        std::sort(opaqueOrder.begin(), opaqueOrder.end(),
                  [](const OpaqueDraw& x, const OpaqueDraw& y) { return x.distance < y.distance; });
        GLuint boundTex = static_cast<GLuint>(-1);
        bool modelIsIdentity = true;
        auto trianglesOf = [](const OpaqueDraw& od) {
            return od.item ? od.item->mesh->vertexCount() / 3 : od.chunk->count / 3;
        };
        long long opaqueTriangles = 0, trianglesBefore = 0;
        for (const OpaqueDraw& od : opaqueOrder)
            opaqueTriangles += trianglesOf(od);
        bool handedOver = !splitOpaquePass;
        for (size_t i = 0; i < opaqueOrder.size();) {
            const OpaqueDraw& od = opaqueOrder[i];
            if (!handedOver && 2 * trianglesBefore >= opaqueTriangles) {
                // The nearer half goes to the rasterizer while the farther one is set up.
                glFlush();
                handedOver = true;
                stats.opaqueSplit = true;
            }
            if (od.item) {
                trianglesBefore += trianglesOf(od);
                drawItem(ls.shadows, *od.item, boundTex, v);
                modelIsIdentity = false;
                ++i;
                continue;
            }
            const StaticBatch* b = od.batch;
            // An unlit batch takes no light at all, so it has no shadows either.
            bool shadowed = ls.shadows && !b->unlit;
            bool splitDark = shadowed && unshadowedDarkSide;
            firsts.clear();
            counts.clear();
            darkFirsts.clear();
            darkCounts.clear();
            for (; i < opaqueOrder.size() && opaqueOrder[i].batch == b; ++i) {
                addShownRuns(*opaqueOrder[i].chunk, v, fr, splitDark ? &darkSide : nullptr);
                trianglesBefore += trianglesOf(opaqueOrder[i]);
            }
            if (firsts.empty() && darkFirsts.empty()) continue;
            TextureCache::Info ti = b->texture.empty() ? TextureCache::Info{} : textures.info(b->texture);
            GLuint tex = ti.id ? ti.id : textures.white();
            if (tex != boundTex) {
                glBindTexture(GL_TEXTURE_2D, tex);
                boundTex = tex;
            }
            if (!modelIsIdentity) {
                // Only the shadowed programs draw single meshes in a frame with shadows.
                for (GlProgram& q : litPrograms[ls.shadows ? 1 : 0]) {
                    q.use();
                    Mat4 id;
                    glUniformMatrix4fv(q.loc("uModel"), 1, GL_FALSE, id.data());
                    glUniformMatrix3fv(q.loc("uNormalMat"), 1, GL_FALSE, kIdentity3);
                    glUniform2f(q.loc("uTiling"), 1, 1);
                }
                current = nullptr;
                modelIsIdentity = true;
            }
            glVertexAttrib4f(3, 1, 1, 1, 1); // batches carry their own colours (attributes 3, 4)
            b->mesh->bind();
            auto drawRuns = [&](bool withShadows, const std::vector<GLint>& f,
                                const std::vector<GLsizei>& c) {
                if (f.empty()) return;
                GlProgram& p = useLit(withShadows, tex, ti.glowInAlpha);
                glUniform1f(p.loc("uUnlit"), b->unlit ? 1.0f : 0.0f);
                glMultiDrawArrays(GL_TRIANGLES, f.data(), c.data(), static_cast<GLsizei>(f.size()));
                ++stats.drawCalls;
            };
            drawRuns(shadowed, firsts, counts);
            drawRuns(false, darkFirsts, darkCounts);
        }

        // The sky fills what no opaque surface covered. Below the horizon it is the horizon
        // colour the target was cleared to, so it is drawn only over the rows that can look
        // above it: a view ray's height A + B x + C y is linear across the screen.
        float a = viewRay(v, 0, 0).y, b = viewRay(v, 1, 0).y - a, c = viewRay(v, 0, 1).y - a;
        bool skyInView = a + std::fabs(b) + std::fabs(c) > 0;
        float lowestRow = c > 1e-6f ? std::clamp((-a - std::fabs(b)) / c, -1.0f, 1.0f) : -1.0f;
        if (rs && skyInView) {
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            int bottom = std::clamp(static_cast<int>(std::floor((lowestRow * 0.5f + 0.5f) * th)) - 1, 0, th);
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, bottom, tw, th - bottom);
            sky.use();
            Vec3 dirs[3] = {viewRay(v, -1, -1), viewRay(v, 3, -1), viewRay(v, -1, 3)};
            glUniform3fv(sky.loc("uDirs"), 3, &dirs[0].x);
            glUniform3f(sky.loc("uTop"), rs->skyTop.r, rs->skyTop.g, rs->skyTop.b);
            glUniform3f(sky.loc("uHorizon"), rs->skyHorizon.r, rs->skyHorizon.g, rs->skyHorizon.b);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.drawCalls;
            glDisable(GL_SCISSOR_TEST);
            glDepthFunc(GL_LESS);
            glEnable(GL_CULL_FACE);
        }

        // Transparent meshes, far to near, over everything opaque.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        current = nullptr;
        drawItems(ls.shadows, transparent, v);
        glDisable(GL_CULL_FACE);

        // 3D text in the world, then the flares' glow added on top.
        std::vector<Text3D*> worldTexts;
        for (auto& pt : parts)
            for (Text3D* t : pt.texts)
                if (t->isActiveAndEnabled() && !UiLayout::canvasOf(t->object())) worldTexts.push_back(t);
        ui->drawWorldText(worldTexts, v, th);
        drawFlares(v);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(0);
        glBindSampler(0, 0);
    }

    void drawFlares(const ViewSetup& v) {
        bool any = false;
        for (auto& p : parts)
            for (LensFlare* f : p.flares) {
                if (!f->isActiveAndEnabled() || f->brightness <= 0 || f->size <= 0) continue;
                Vec3 pos = f->object().position();
                Vec3 toEye = v.orthographic ? -v.forward : v.position - pos;
                if (dot(pos - v.position, v.forward) <= v.nearClip) continue;
                if (!any) {
                    sprites.begin(v.viewProjection);
                    glBlendFunc(GL_ONE, GL_ONE);
                    sprites.setTexture(textures.white(), SpriteBatch::Mode::Glow, uiSampler);
                    any = true;
                }
                float half = f->size * f->brightness * 0.5f;
                // Drawn a little toward the eye so the lamp that carries it does not hide it.
                Vec3 c = pos + normalize(toEye) * std::min(half, length(toEye) * 0.5f);
                Vec3 r = v.right * half, u = v.up * half;
                Vec3 q[4] = {c - r + u, c + r + u, c + r - u, c - r - u};
                Color col = f->color;
                col.a = std::min(f->brightness, 1.0f) * f->color.a;
                sprites.quad(q, 0, 0, 1, 1, col);
            }
        if (any) {
            sprites.flush();
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    }

    /// The scene in SCENE (a W x H colour texture) through the edge filter into the window.
    void drawEdgeFilter(GLuint scene, int w, int h) {
        edgeFilter.draw(scene, w, h);
        ++stats.drawCalls;
        stats.edgeFilter = true;
    }

    // ---- the frame ----

    void guiPass() {
        for (Scene* s : scenes()) {
            if (!s) continue;
            std::vector<Component*> comps = s->behaviours(); // a copy: onGui may add objects
            for (Component* c : comps)
                if (c->started() && c->isActiveAndEnabled()) c->onGui();
        }
    }

    /// Draws the frame; REPLAY draws the last one again (same GUI labels, no GUI pass).
    void drawFrame(bool replay = false) {
        stats = {};
        int w = display.width(), h = display.height();
        UiLayout::setScreenSize(w, h);
        textures.beginFrame();
        applyQuality(w, h);
        std::vector<Scene*> sc = scenes();
        Scene* active = sc[1];
        if (active && batcher.sceneId() != active->id()) batcher.build(*active);
        if (!active && batcher.sceneId() != 0) batcher.clear();
        batcher.refresh();
        stats.batches = static_cast<int>(batcher.batches().size());
        for (int i = 0; i < 2; ++i)
            if (sc[i])
                parts[i].refresh(*sc[i]);
            else
                parts[i] = {};

        int tw = sceneTarget ? sceneTarget->width() : w, th = sceneTarget ? sceneTarget->height() : h;
        stats.sceneWidth = tw;
        stats.sceneHeight = th;
        stats.samples = sceneTarget ? sceneTarget->samples() : 0;
        stats.shadowMapSize = shadowMap ? shadowMap->size() : 0;
        if (Camera* cam = pickCamera()) {
            draw3D(makeView(*cam, static_cast<float>(tw) / static_cast<float>(th)), tw, th);
            if (sceneTarget) {
                GLuint from = sceneTarget->fbo();
                if (sceneTarget->samples() > 0) {
                    // Resolve into our own RGBA8 target first: a multisample resolve wants
                    // identical formats, and the window's buffer may have none of alpha.
                    if (!resolveTarget || resolveTarget->width() != tw || resolveTarget->height() != th)
                        resolveTarget = std::make_unique<RenderTarget>(tw, th, 0);
                    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
                    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveTarget->fbo());
                    glBlitFramebuffer(0, 0, tw, th, 0, 0, tw, th, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                    from = resolveTarget->fbo();
                } else {
                    resolveTarget.reset();
                }
                if (useEdgeFilter && sceneTarget->colorTexture()) {
                    drawEdgeFilter(sceneTarget->colorTexture(), w, h);
                } else {
                    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
                    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
                    bool scaled = tw != w || th != h;
                    glBlitFramebuffer(0, 0, tw, th, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                                      scaled ? GL_LINEAR : GL_NEAREST);
                }
            }
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }

        // The UI at the window's full resolution.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The active scene's UI first; the persistent objects' draws over it.
        std::vector<Canvas*> canvases = parts[1].canvases;
        canvases.insert(canvases.end(), parts[0].canvases.begin(), parts[0].canvases.end());
        std::vector<ScreenTexture*> loose = parts[1].screenTextures;
        loose.insert(loose.end(), parts[0].screenTextures.begin(), parts[0].screenTextures.end());
        ui->drawScreen(loose, UiLayout::canvasesInDrawOrder(std::move(canvases)), w, h);
        if (replay) {
            Gui::commands() = lastGuiLabels;
        } else {
            guiPass();
            lastGuiLabels = Gui::commands();
        }
        ui->drawGuiLabels(w, h);
        stats.uiQuads = sprites.takeQuadCount();
        glDisable(GL_BLEND);

        frameDrawn = true;
        frameW = w;
        frameH = h;
        drawnAtPresent = display.presentCount();
        residency.frameDrawn(textures, active ? active->id() : 0, [&](std::set<std::string>& keep) {
            for (auto& b : batcher.batches())
                if (!b->texture.empty()) keep.insert(b->texture);
        });
        stats.textureBytes = static_cast<long long>(textures.residentBytes());
    }
};

Renderer::Renderer(Display& display) : m(std::make_unique<Impl>(display)) {
    // The first frames are a splash: make the textures the later scenes need meanwhile.
    TextureLibrary::prepareInBackground();
}

Renderer::~Renderer() {
    TextureLibrary::stopPreparing();
}

void Renderer::draw() {
    if (!Runtime::exists()) return;
    m->drawFrame();
}

void Renderer::sceneStarted(Scene& s) {
    if (!Runtime::exists() || Runtime::get().activeScene() != &s) return;
    m->batcher.build(s);
    m->casterForecast.clear();
    m->aheadDrawn = false;
    if (auto texts = Runtime::get().sceneLoader().texts(s.name())) TextureLibrary::sceneStarted(*texts);
}

void Renderer::sceneComing(const SceneDocument& next) {
    for (const std::string& name : componentTexts(next, "MeshRenderer", "texture"))
        m->textures.info(name);
}

void Renderer::sceneUnloading(Scene& s) {
    if (m->batcher.sceneId() == s.id()) m->batcher.clear();
    for (auto& p : m->parts)
        if (p.sceneId == s.id()) p = {};
}

FrameImage Renderer::capture() {
    FrameImage img;
    if (!m->frameDrawn) return img;
    img.width = m->frameW;
    img.height = m->frameH;
    // The frame is in the window's buffers. Offscreen (a single-buffered pbuffer) it stays
    // put; a window's back buffer is undefined once presented, so the frame is drawn again.
    if (!m->display.offscreen() && m->display.presentCount() != m->drawnAtPresent && Runtime::exists())
        m->drawFrame(true);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    img.rgba = readFramebufferRgba(img.width, img.height);
    return img;
}

bool Renderer::screenshot(const std::string& path) {
    FrameImage img = capture();
    if (img.rgba.empty()) {
        logEngine("screenshot '" + path + "': no frame has been drawn yet");
        return false;
    }
    return writePng(path, img.width, img.height, img.rgba);
}

const RenderStats& Renderer::stats() const {
    return m->stats;
}

bool Renderer::softwareRasterizer() const {
    return m->softwareGl;
}

void Renderer::setCullTurnedAwayFaces(bool on) {
    m->cullTurnedAway = on;
}

void Renderer::setCullHidden(bool on) {
    m->cullHidden = on;
}

void Renderer::setUnshadowedDarkSide(bool on) {
    m->unshadowedDarkSide = on;
}

void Renderer::setSplitOpaquePass(bool on) {
    m->splitOpaquePass = on;
}

void Renderer::setEdgeFilterForMsaa(bool on) {
    if (m->filterForMsaa == on) return;
    m->filterForMsaa = on;
    m->appliedQuality = -1;
}

} // namespace eng
