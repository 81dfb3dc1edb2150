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
out vec2 vUv;
out vec4 vColor;
out vec3 vAmbient;
out vec3 vDiffuse;
out vec3 vEmission;
out vec3 vWorld;
#ifdef SHADOWS
uniform mat4 uLightViewProj;
out vec3 vShadow;
#endif
void main() {
    vec4 wp = uModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * wp;
    vec3 n = normalize(uNormalMat * aNormal);
    float d = max(dot(n, -uLightDir), 0.0);
    vAmbient = mix(uAmbient, vec3(1.0), uUnlit);
    vDiffuse = uLightColor * (d * (1.0 - uUnlit));
    vEmission = aEmission.rgb;
    vColor = aColor;
    vUv = aUv * uTiling;
    vWorld = wp.xyz;
#ifdef SHADOWS
    // Offset along the normal against shadow acne on faces that turn from the light.
    vec4 lp = uLightViewProj * vec4(wp.xyz + n * 0.04, 1.0);
    vShadow = lp.xyz * 0.5 + 0.5;
#endif
}
)";

const char* const kLitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vAmbient;
in vec3 vDiffuse;
in vec3 vEmission;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec3 uCamPos;
uniform vec3 uFog; // start, end, on (0 or 1)
uniform vec3 uFogColor;
#ifdef SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 base = texture(uTex, vUv) * vColor;
#else
    vec4 base = vColor;
#endif
    vec3 light = vDiffuse;
#ifdef SHADOWS
    if (vShadow.x > 0.0 && vShadow.x < 1.0 && vShadow.y > 0.0 && vShadow.y < 1.0 && vShadow.z < 1.0)
        light *= texture(uShadowMap, vec3(vShadow.xy, vShadow.z - 0.0015));
#endif
    vec3 rgb = base.rgb * (vAmbient + light) + vEmission;
    float dist = length(vWorld - uCamPos);
    float f = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(rgb, uFogColor, f), base.a);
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
uniform int uMode; // 0 colour texture, 1 coverage in red, 2 glow
out vec4 fragColor;
void main() {
    if (uMode == 1) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
    } else if (uMode == 2) {
        float r = length(vUv * 2.0 - 1.0);
        float g = clamp(1.0 - r, 0.0, 1.0);
        g = g * g + 0.6 * pow(g, 12.0);
        fragColor = vec4(vColor.rgb * (g * vColor.a), 1.0);
    } else {
        fragColor = texture(uTex, vUv) * vColor;
    }
}
)";

} // namespace eng::shaders
