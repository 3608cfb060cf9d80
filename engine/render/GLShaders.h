// GLSL sources of the GL back end (#version 330 core; written to stay within what GLSL ES
// 3.00 offers). Internal to the render module.
#pragma once

namespace engine::gl {

// Lit and unlit surfaces: Lambert diffuse and a Blinn-Phong highlight from the sun, Lambert
// diffuse from up to four point or spot lights per draw, ambient fill, emission, optional
// fog. Each draw is instanced: per-instance values come from a uniform block indexed by
// gl_InstanceID; the lights are plain uniforms shared by the batch, read at constant
// indices (cheap on software renderers, which gather per pixel for varying indices).
inline constexpr int kMaxInstances = 64;
/// Joints a skinned draw may have (uniform matrices of the SKINNED variant).
inline constexpr int kMaxJoints = 32;

// Compiled once per variant after a "#version" line and the variant's defines (below); with
// SHADOWS it passes on where the surface lies in the sun's shadow map, looked up a little
// out along the normal so that lit faces do not shadow themselves. With SKINNED (and
// MAX_JOINTS) each vertex is first moved by its four weighted joint matrices.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
#if SKINNED
// Four joints per vertex; each matrix takes the bind-pose mesh into the draw's model space.
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uJoints[MAX_JOINTS];
#endif
struct Instance {
    mat4 model;
    vec4 normal0, normal1, normal2; // the normal matrix's columns
    vec4 color;
    vec4 emission;                  // rgb, w = smoothness
    vec4 uvScaleOffset;
};
layout(std140) uniform Instances { Instance uInstances[64]; };
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
flat out vec4 vEmission;
#if SHADOWS
uniform mat4 uShadowMatrix;      // world → shadow map (x, y texture coordinates, z depth; 0..1)
uniform float uShadowNormalOffset; // metres
out vec3 vShadow;
flat out float vReceive;         // 1 where shadows darken the surface, 0 where not
#endif
void main() {
    Instance inst = uInstances[gl_InstanceID];
    vec4 local = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
#if SKINNED
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
                aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    local = skin * local;
    normal = mat3(skin) * normal;
#endif
    vec4 world = inst.model * local;
    vWorld = world.xyz;
    vNormal = mat3(inst.normal0.xyz, inst.normal1.xyz, inst.normal2.xyz) * normal;
    vUV = aUV * inst.uvScaleOffset.xy + inst.uvScaleOffset.zw;
    vColor = aColor * inst.color;
    vEmission = inst.emission;
#if SHADOWS
    vec3 n = vNormal * inversesqrt(max(dot(vNormal, vNormal), 1e-12));
    vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
    vReceive = inst.normal0.w;
#endif
    gl_Position = uViewProj * world;
}
)";

// Compiled once per variant, after a "#version" line and the defines LIT (0/1), TEXTURED
// (0/1), FOG (0 off, 1 linear, 2 exponential), LIGHTS (0..4) and SHADOWS (0/1, lit only):
// software renderers run both sides of a branch, so each variant carries only the code it
// needs.
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
flat in vec4 vEmission;
#if TEXTURED
uniform sampler2D uTexture;
#endif
#if LIT || FOG
uniform vec3 uCameraPosition;
#endif
#if LIT
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
#endif
#if LIT && LIGHTS > 0
// The batch's point and spot lights (every instance of a batch has the same ones).
uniform vec4 uLightPosition[LIGHTS]; // xyz, 1 / range²
uniform vec4 uLightColor[LIGHTS];    // rgb × intensity, w = 1 / (cos inner − cos outer)
uniform vec4 uLightSpot[LIGHTS];     // direction, cos outer (−2 for a point light)
#endif
#if FOG
uniform vec4 uFog;                   // unused, start, end, density
uniform vec3 uFogColor;
#endif
#if SHADOWS
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uShadowParams;          // 1 / resolution, strength, depth bias, unused
in vec3 vShadow;
flat in float vReceive;
// How much sunlight reaches the point (0 in full shadow): four bilinear depth comparisons
// (each a 2×2 percentage-closer filter) on a square 1.5 texels wide, which blend into a
// soft edge about three texels wide. Near the map's border the shadow fades out, so that
// it ends smoothly at the shadow distance.
float SunLight() {
    vec2 edge = abs(vShadow.xy * 2.0 - 1.0);
    float fade = clamp((max(edge.x, edge.y) - 0.9) * 10.0, 0.0, 1.0);
    float z = vShadow.z - uShadowParams.z;
    float t = 0.75 * uShadowParams.x;
    float lit = texture(uShadowMap, vec3(vShadow.xy + vec2(-t, -t), z)) +
                texture(uShadowMap, vec3(vShadow.xy + vec2(t, -t), z)) +
                texture(uShadowMap, vec3(vShadow.xy + vec2(-t, t), z)) +
                texture(uShadowMap, vec3(vShadow.xy + vec2(t, t), z));
    return 1.0 - (1.0 - 0.25 * lit) * uShadowParams.y * vReceive * (1.0 - fade);
}
#endif
out vec4 oColor;

void main() {
#if TEXTURED
    vec4 base = texture(uTexture, vUV) * vColor;
#else
    vec4 base = vColor;
#endif
    vec3 rgb = base.rgb;
#if LIT || FOG
    // Towards the eye, and one over its length (shared by the highlight and the fog).
    vec3 toEye = uCameraPosition - vWorld;
    float eyeDistance2 = max(dot(toEye, toEye), 1e-12);
    float inverseEyeDistance = inversesqrt(eyeDistance2);
#endif
#if LIT
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    // Hemispheric ambient from the one ambient colour: the open sky above fills more than
    // the ground below (up-facing ×1.15, walls ×0.8, undersides ×0.45), so shapes keep their
    // form on the side away from the sun.
    vec3 diffuse = uAmbient * (0.8 + 0.35 * N.y);
    // The sun: Lambert diffuse and a highlight, with Schlick's stand-in for pow(x, n):
    // x / (n − n·x + x).
    vec3 L = -uSunDirection;
    float nl = max(dot(N, L), 0.0);
#if SHADOWS
    vec3 sun = uSunColor * SunLight();
#else
    vec3 sun = uSunColor;
#endif
    diffuse += sun * nl;
    float smoothness = vEmission.w;
    float shininess = mix(6.0, 90.0, smoothness);
    float x = max(dot(N, normalize(L + toEye * inverseEyeDistance)), 0.0) * step(0.0001, nl);
    vec3 highlight = sun * (0.5 * smoothness * x / (shininess - shininess * x + x));
#if LIGHTS > 0
    // Point and spot lights: diffuse only, with a smooth window (full near the light, zero
    // at its range) and a smooth cone edge; a point light's cone takes in everything.
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float d2 = dot(toLight, toLight);
        vec3 Li = toLight * inversesqrt(max(d2, 1e-8));
        float att = clamp(1.0 - d2 * uLightPosition[i].w, 0.0, 1.0);
        float t = clamp((dot(-Li, uLightSpot[i].xyz) - uLightSpot[i].w) * uLightColor[i].w, 0.0, 1.0);
        diffuse += uLightColor[i].rgb * (att * att * t * t * (3.0 - 2.0 * t) * max(dot(N, Li), 0.0));
    }
#endif
    rgb = rgb * diffuse + highlight;
#endif
    rgb += vEmission.rgb;
#if FOG
    float d = eyeDistance2 * inverseEyeDistance;
#if FOG == 1
    float f = clamp((uFog.z - d) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
#else
    float f = exp(-(uFog.w * d) * (uFog.w * d));
#endif
    rgb = mix(uFogColor, rgb, f);
#endif
    oColor = vec4(rgb, base.a);
}
)";

// The shadow map: casters' depth as the sun sees them, instanced like the surfaces (the
// models of a run of casters come from a uniform block). No colour is written.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(std140) uniform Casters { mat4 uModels[64]; };
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (uModels[gl_InstanceID] * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The sky gradient behind everything: one triangle over the viewport, at the far plane.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The view ray through the corner; rays interpolate linearly across the screen.
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCameraPosition;
    // On the far plane: drawn after the opaque surfaces, only where nothing else is.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 oColor;
void main() {
    float t = normalize(vDirection).y;
    vec3 c = t >= 0.0 ? mix(uHorizon, uSky, sqrt(t)) : mix(uHorizon, uGround, sqrt(min(-t * 6.0, 1.0)));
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
