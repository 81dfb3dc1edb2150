// GLSL 3.30 sources of the renderer's programs.
#pragma once

namespace eng::shaders {

/// Lit (or unlit) meshes: per-vertex directional light, ambient and fog, an optional main
/// texture (define TEXTURED) and shadow map (define SHADOWS). Vertex colour and emission come
/// from attributes 3 and 4, which are constants for single meshes and arrays for batches.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
/// Depth only, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
/// Copies depth texel for texel from a depth texture (unit 0) into the bound depth target,
/// over the rectangle uRect (normalised device x0, y0, x1, y1).
extern const char* const kDepthCopyVertex;
extern const char* const kDepthCopyFragment;
/// The sky gradient on a full-screen triangle at the far plane.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// The edge filter: a full-screen pass that softens stair-stepped edges of the scene.
extern const char* const kEdgeFilterVertex;
extern const char* const kEdgeFilterFragment;
extern const char* const kEdgeCopyFragment;
/// Textured, coloured quads; MODE 0 a colour texture, 1 text (coverage in red), 2 a flare's
/// procedural glow, 3 plain colour.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

} // namespace eng::shaders
