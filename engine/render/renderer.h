// Renderer: draws each frame of the active scene and the persistent objects with OpenGL 3.3:
// the mesh renderers (static ones merged into batches at scene start), one directional light
// with an optional shadow map (the static casters' depth kept while the shadow region stays
// put, the moving casters drawn over it each frame), fog and a sky gradient, lens flares and
// 3D text, as seen by the enabled camera of the highest depth; then the UI and the GUI pass
// (onGui() of every component, then the GUI labels). The graphics quality level (resolution scale, shadows,
// anti-aliasing, texture filtering) is applied as soon as it changes. Anti-aliasing is MSAA
// on a GPU and a post-process edge filter on a software rasterizer. The frame goes into the window's
// own buffers (the 3D scene through an offscreen target when it is scaled or multisampled),
// and screenshots read it back from there (in a window, after presenting, by drawing the
// last frame again). Depends on a Display's current GL context; headless runs add no
// Renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace eng {

class Display;
struct SceneDocument;

/// A read-back frame: WIDTH x HEIGHT RGBA8 pixels, top row first.
struct FrameImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// The pixel at column X, row Y (from the top) as 0..255 values.
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// What the last frame drew.
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    /// Triangles of the static chunks and single meshes the view meets, before faces turned
    /// away, outside the view or hidden behind buildings are left out: what a renderer without
    /// those tests would hand to GL.
    long long trianglesInView = 0;
    long long trianglesTurnedAway = 0; ///< triangles left out as facing away from the eye
    long long trianglesOutside = 0;    ///< static triangles of chunks in view left out as outside it
    long long trianglesHidden = 0;     ///< static triangles left out as wholly behind static boxes
    int meshesHidden = 0;              ///< single meshes in view left out as wholly behind static boxes
    long long trianglesUnshadowed = 0; ///< static triangles turned from the light, drawn without shadows
    bool opaqueSplit = false;          ///< the opaque pass went to the rasterizer in two halves
    int meshesDrawn = 0;               ///< single (unbatched) meshes drawn
    int meshesCulled = 0;              ///< single meshes outside the view
    int chunksDrawn = 0;               ///< static batch chunks drawn
    int chunksCulled = 0;
    int batches = 0;                     ///< static batches of the scene
    int uiQuads = 0;                     ///< quads of UI, text and flares
    int sceneWidth = 0, sceneHeight = 0; ///< size the 3D scene was drawn at
    int samples = 0;                     ///< MSAA samples of the 3D scene
    int shadowMapSize = 0;               ///< texels across the shadow map (0: none)
    bool edgeFilter = false;             ///< the 3D scene went through the edge filter
    bool shadows = false;                ///< a shadow map was drawn
    bool shadowStaticDrawn = false;      ///< ...and the static casters' depth in it drawn again
    int shadowCasters = 0;               ///< moving casters drawn into it
    bool shadowForecastMissed = false;   ///< the map drawn ahead did not hold: the frame drew its own
    long long shadowTexelsCopied = 0;    ///< texels of static depth put back under them
    long long textureBytes = 0;          ///< GPU copies of library textures held, mipmaps included
};

class Renderer : public System {
  public:
    /// Sets up the GL resources on DISPLAY's context (which must be current).
    explicit Renderer(Display& display);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws the frame (frame stage h); the caller presents it with Display::present().
    void draw() override;
    /// Merges the new scene's static meshes.
    void sceneStarted(Scene& s) override;
    /// Drops batches of a scene that goes away.
    void sceneUnloading(Scene& s) override;
    /// Uploads the pictures the coming scene's meshes name, so its first frame finds them
    /// on the GL.
    void sceneComing(const SceneDocument& next) override;
    /// Writes the last drawn frame to PATH as a PNG; false (said on standard error) when no
    /// frame was drawn yet or the file cannot be written.
    bool screenshot(const std::string& path);
    /// The last drawn frame (empty before the first).
    FrameImage capture();
    /// Counters of the last frame.
    const RenderStats& stats() const;
    /// True when the GL implementation rasterizes on the CPU (llvmpipe, softpipe).
    bool softwareRasterizer() const;
    /// Where a quality level asks for multisampling, use the edge filter instead (ON) or real
    /// MSAA (off). By default the filter on software rasterizers, where MSAA costs several
    /// times the frame, and MSAA on a GPU. ON also leaves the levels without MSAA unfiltered
    /// (a software rasterizer's budget); off smooths them with the filter, as a GPU does.
    void setEdgeFilterForMsaa(bool on);
    /// Leave faces that are turned away from the eye, and runs of static faces outside the
    /// view, out of the draws (on by default; the picture is the same either way).
    void setCullTurnedAwayFaces(bool on);
    /// Leave out what lies wholly behind the static boxes (buildings, walls) in view: runs of
    /// static faces and single meshes (on by default; the picture is the same either way).
    void setCullHidden(bool on);
    /// In a frame with shadows, draw the static faces turned from the light without the shadow
    /// map, which cannot change them (on by default; the picture is the same either way).
    void setUnshadowedDarkSide(bool on);
    /// Hands the nearer half of the opaque pass to the rasterizer before the rest is set up (on
    /// by itself for a software rasterizer's window).
    void setSplitOpaquePass(bool on);

  private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace eng
