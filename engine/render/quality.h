// Graphics quality levels 0 (Fastest) to 5 (Fantastic), switched at once while running.
//   0: half resolution, no shadows, nearest filtering      3: full resolution, shadow map
//   1: three-quarter resolution                             4: MSAA 2x, larger shadow map
//   2: full resolution, no shadows                          5: MSAA 4x, anisotropic filtering
// On a software rasterizer level 4 keeps level 3's shadow map and 5 has a finer one, 1536 texels
// across: a software rasterizer keeps three maps (see ShadowCache), and at 2048 they alone took
// 24 MiB, which put a level over 200 MB.
// Smooth edges come from MSAA or the post-process edge filter (see Renderer::setEdgeFilterForMsaa).
#pragma once

namespace eng {

struct QualityLevel {
    float resolutionScale;
    bool shadows;
    int shadowMapSize;
    int softwareShadowMapSize; ///< the size a software rasterizer draws instead (see the renderer)
    int msaaSamples;
    bool linearFiltering;
    bool anisotropic;
    bool smoothEdges; ///< anti-aliased: by MSAA where msaaSamples asks for it, else by the edge filter
};

class Quality {
  public:
    static constexpr int kLevels = 6;
    /// The current level index, 0 to 5 (2 at process start).
    static int level();
    /// Selects level INDEX (clamped to 0..5); the renderer applies it on the next frame.
    static void setLevel(int index);
    /// The settings of level INDEX (clamped).
    static const QualityLevel& settings(int index);
    static const char* name(int index);
};

} // namespace eng
