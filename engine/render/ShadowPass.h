// The sun's shadow map for one camera: an orthographic view along the sun's direction whose
// box covers what the camera sees up to the shadow distance (the play area round the car),
// and the meshes that cast into it. The scene renderer fits it each frame; the back end
// draws the casters' depth into a map and the lit shader compares against it. Internal to
// the render module.
#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

#include <vector>

namespace engine {

class Camera;
class DrawContext;
class Mesh;

/// One mesh drawn into the shadow map.
struct ShadowCaster {
    Mesh* mesh = nullptr;
    Matrix4x4 model;
    /// Both faces cast (double-sided materials and two-sided casters).
    bool twoSided = false;
};

struct ShadowPass {
    /// False when this camera's frame has no shadows (no sun, shadows off, nothing in view).
    bool enabled = false;
    /// World → the shadow map's clip space (x, y, z in −1..1).
    Matrix4x4 viewProjection = Matrix4x4::identity();
    /// Square map size in texels.
    int resolution = 1024;
    /// 0..1: how much of the sun a shadow takes away.
    float strength = 1.0f;
    /// World size of one texel (the larger side): receivers look up the map this far out
    /// along their normal, which keeps flat surfaces from shadowing themselves.
    float texelSize = 0.05f;
    /// Metres along the sun's rays from the map's near plane to its far plane.
    float depthRange = 100.0f;
    /// Casters sorted by mesh and face mode, so that runs of the same mesh draw as one call.
    std::vector<ShadowCaster> casters;
};

/// Fits pass to camera (whose draws for this frame are in ctx) for a sun shining along
/// sunDirection: the view box covers the camera's frustum from its near plane to
/// shadowDistance metres, narrowed to the bounds of the lit draws in view, and deepened
/// toward the sun to take in every caster that can throw a shadow into it. The box's corner
/// moves in whole texels and its size in steps, so that shadows of still objects do not
/// crawl while the camera moves. Collects the casters (enabled mesh renderers with opaque
/// materials that cast shadows). pass.enabled is false when nothing would be drawn.
void FitShadowPass(const Camera& camera, const DrawContext& ctx, Vector3 sunDirection, float shadowDistance,
                   ShadowPass& pass);

} // namespace engine
