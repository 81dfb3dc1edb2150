#include "engine/render/shader_sources.h"

namespace eng::shaders {

const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aEmission;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec2 uTiling;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
uniform vec3 uCamPos;
uniform vec3 uFog; // start, end, on (0 or 1)
uniform vec3 uFogColor;
// The pixel is texture * vMul + vAdd: colour, light and fog folded in here, so that llvmpipe
// interpolates few values and shades each pixel with one multiply-add.
out vec3 vMul;
out vec3 vAdd;
out float vAlpha;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef GLOW
out float vKeep;
#endif
#ifdef SHADOWS
uniform mat4 uLightViewProj;
out vec3 vDiffuseMul;
out vec3 vShadow;
#endif
void main() {
    vec4 wp = uModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * wp;
    vec3 n = normalize(uNormalMat * aNormal);
    float d = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uAmbient, vec3(1.0), uUnlit);
    vec3 diffuse = uLightColor * (d * (1.0 - uUnlit));
    // Fog by distance, interpolated: surfaces far enough to fog are small on the screen.
    float dist = length(wp.xyz - uCamPos);
    float fog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    float keep = 1.0 - fog;
    vAdd = aEmission.rgb * keep + uFogColor * fog;
    vAlpha = aColor.a;
#ifdef TEXTURED
    vUv = aUv * uTiling;
#endif
#ifdef GLOW
    vKeep = keep;
#endif
#ifdef SHADOWS
    vMul = aColor.rgb * ambient * keep;
    vDiffuseMul = aColor.rgb * diffuse * keep;
    // Offset along the normal against shadow acne on faces that turn from the light.
    vec4 lp = uLightViewProj * vec4(wp.xyz + n * 0.04, 1.0);
    vShadow = lp.xyz * 0.5 + 0.5;
#else
    vMul = aColor.rgb * (ambient + diffuse) * keep;
#endif
}
)";

const char* const kLitFragment = R"(#version 330 core
in vec3 vMul;
in vec3 vAdd;
in float vAlpha;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef GLOW
in float vKeep;
uniform vec3 uFogColor;
#endif
#ifdef SHADOWS
in vec3 vDiffuseMul;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
out vec4 fragColor;
void main() {
    vec3 mul = vMul;
#ifdef SHADOWS
    float lit = 1.0;
    if (vShadow.x > 0.0 && vShadow.x < 1.0 && vShadow.y > 0.0 && vShadow.y < 1.0 && vShadow.z < 1.0)
        lit = texture(uShadowMap, vec3(vShadow.xy, vShadow.z - 0.0015));
    mul += vDiffuseMul * lit;
#endif
#if defined(GLOW)
    // Alpha says how much the texel glows: that much of it is shown unlit, only fogged.
    vec4 t = texture(uTex, vUv);
    vec3 glow = t.rgb * vKeep + uFogColor * (1.0 - vKeep);
    fragColor = vec4(mix(glow, t.rgb * mul + vAdd, t.a), 1.0);
#elif defined(TEXTURED)
    vec4 t = texture(uTex, vUv);
    fragColor = vec4(t.rgb * mul + vAdd, t.a * vAlpha);
#else
    fragColor = vec4(mul + vAdd, vAlpha);
#endif
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* const kDepthCopyVertex = R"(#version 330 core
uniform vec4 uRect;
void main() {
    // Two triangles over the rectangle: corners 0 1 2, 0 2 3.
    int c = gl_VertexID < 3 ? gl_VertexID : (gl_VertexID == 3 ? 0 : gl_VertexID - 2);
    vec2 p = vec2(c == 1 || c == 2 ? uRect.z : uRect.x, c >= 2 ? uRect.w : uRect.y);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kDepthCopyFragment = R"(#version 330 core
uniform sampler2D uDepth;
void main() { gl_FragDepth = texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r; }
)";

const char* const kSkyVertex = R"(#version 330 core
uniform vec3 uDirs[3];
out vec3 vDir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vDir = uDirs[gl_VertexID];
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float up = normalize(vDir).y;
    float t = sqrt(clamp(up, 0.0, 1.0));
    fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

const char* const kEdgeFilterVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Where a pixel sits on a step between unlike neighbours (the second difference of red and
// green across its rows or its columns), blend it toward the two neighbours across the step,
// the more the harder the step: a stair-stepped outline gets in-between pixels on both sides,
// flat areas and smooth gradients (the sky) keep their exact colour, and faint texture detail
// stays below the threshold. Five fetches of the scene and a handful of vector operations: a
// software rasterizer runs every branch of a shader for every pixel, so the filter has no
// early exit and no dependent taps, and its cost is the same on every frame. The neighbours
// are fetched at fixed offsets from the interpolated pixel centre, which a software rasterizer
// addresses far more cheaply than coordinates worked out per pixel (a fifth of the frame at
// quality 4 on llvmpipe), through a nearest-texel sampler: llvmpipe reads those by its 8-bit
// path, the pass about 7 % quicker than with texelFetch, which widens every texel to floats
// (render_bench's ScenePasses). The filter runs one pixel in from the edges, where every
// neighbour lies inside the scene, and the outermost rows and columns are copied as they are
// (kEdgeCopyFragment).
const char* const kEdgeFilterFragment = R"(#version 330 core
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec3 m = texture(uScene, vUv).rgb;
    vec3 n = textureOffset(uScene, vUv, ivec2(0, 1)).rgb;
    vec3 s = textureOffset(uScene, vUv, ivec2(0, -1)).rgb;
    vec3 e = textureOffset(uScene, vUv, ivec2(1, 0)).rgb;
    vec3 w = textureOffset(uScene, vUv, ivec2(-1, 0)).rgb;
    vec2 dv = abs(n.rg + s.rg - 2.0 * m.rg), dh = abs(e.rg + w.rg - 2.0 * m.rg);
    float across = dv.x + dv.y, along = dh.x + dh.y;
    // A step between rows (a flat outline) blends with the pixels above and below.
    vec3 pair = across > along ? n + s : e + w;
    float k = clamp((max(across, along) - 0.1) * 0.8, 0.0, 0.5);
    fragColor = vec4(mix(m, pair * 0.5, k), 1.0);
}
)";

// The scene's pixel as it is: the edge filter's outermost rows and columns.
const char* const kEdgeCopyFragment = R"(#version 330 core
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    fragColor = vec4(texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb, 1.0);
}
)";

const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#if MODE == 1
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
#elif MODE == 2
    float r = length(vUv * 2.0 - 1.0);
    float g = clamp(1.0 - r, 0.0, 1.0);
    g = g * g + 0.6 * pow(g, 12.0);
    fragColor = vec4(vColor.rgb * (g * vColor.a), 1.0);
#elif MODE == 3
    fragColor = vColor;
#else
    fragColor = texture(uTex, vUv) * vColor;
#endif
}
)";

} // namespace eng::shaders
