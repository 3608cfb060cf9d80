// GLSL sources of the GL back end (#version 330 core; written to stay within what GLSL ES
// 3.00 offers). Internal to the render module.
#pragma once

namespace engine::gl {

// Lit and unlit surfaces: Lambert diffuse plus a Blinn-Phong highlight from the sun and up
// to four point or spot lights, ambient fill, emission, optional fog.
inline constexpr const char* kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUVScaleOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUV = aUV * uUVScaleOffset.xy + uUVScaleOffset.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform float uSmoothness;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPosition[4];  // xyz, range
uniform vec4 uLightColor[4];     // rgb × intensity, w = 1 for a spot
uniform vec4 uLightSpot[4];      // direction, cos of the half angle
uniform vec3 uCameraPosition;
uniform vec4 uFog;               // mode (0 off, 1 linear, 2 exponential), start, end, density
uniform vec3 uFogColor;
out vec4 oColor;

void Shade(vec3 N, vec3 V, vec3 L, vec3 color, float shininess, float specular, inout vec3 diffuse, inout vec3 highlight) {
    float nl = max(dot(N, L), 0.0);
    diffuse += color * nl;
    if (nl > 0.0) highlight += color * (pow(max(dot(N, normalize(L + V)), 0.0), shininess) * specular);
}

void main() {
    vec4 base = texture(uTexture, vUV) * uColor * vColor;
    vec3 rgb = base.rgb;
    if (uLit != 0) {
        vec3 N = normalize(vNormal);
        if (!gl_FrontFacing) N = -N;
        vec3 V = normalize(uCameraPosition - vWorld);
        float shininess = mix(6.0, 90.0, uSmoothness);
        float specular = 0.5 * uSmoothness;
        vec3 diffuse = uAmbient;
        vec3 highlight = vec3(0.0);
        Shade(N, V, -uSunDirection, uSunColor, shininess, specular, diffuse, highlight);
        for (int i = 0; i < 4; ++i) {
            if (i >= uLightCount) break;
            vec3 toLight = uLightPosition[i].xyz - vWorld;
            float dist = length(toLight);
            vec3 L = toLight / max(dist, 1e-4);
            // Smooth window: full near the light, zero at its range.
            float x = dist / uLightPosition[i].w;
            float att = clamp(1.0 - x * x, 0.0, 1.0);
            att *= att;
            if (uLightColor[i].w > 0.5) {
                float cosOuter = uLightSpot[i].w;
                att *= smoothstep(cosOuter, mix(cosOuter, 1.0, 0.25), dot(-L, uLightSpot[i].xyz));
            }
            Shade(N, V, L, uLightColor[i].rgb * att, shininess, specular, diffuse, highlight);
        }
        rgb = rgb * diffuse + highlight;
    }
    rgb += uEmission;
    if (uFog.x > 0.5) {
        float d = length(uCameraPosition - vWorld);
        float f = uFog.x < 1.5 ? clamp((uFog.z - d) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0)
                               : exp(-(uFog.w * d) * (uFog.w * d));
        rgb = mix(uFogColor, rgb, f);
    }
    oColor = vec4(rgb, base.a);
}
)";

// The sky gradient behind everything: one triangle over the viewport.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 oColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float t = dir.y;
    vec3 c = t >= 0.0 ? mix(uHorizon, uSky, pow(t, 0.55)) : mix(uHorizon, uGround, pow(min(-t * 6.0, 1.0), 0.6));
    oColor = vec4(c, 1.0);
}
)";

// Outline rims: the mesh pushed out along its normals by a width in pixels, in clip space.
inline constexpr const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform float uWidth;
uniform vec2 uViewport;
void main() {
    vec4 clip = uViewProj * (uModel * vec4(aPosition, 1.0));
    vec2 n = (uViewProj * vec4(normalize(uNormalMatrix * aNormal), 0.0)).xy;
    if (dot(n, n) > 1e-12 && uWidth > 0.0) clip.xy += normalize(n) * (uWidth * 2.0 / uViewport) * clip.w;
    gl_Position = clip;
}
)";

inline constexpr const char* kOutlineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

} // namespace engine::gl
