// RenderSettings: scene-wide look — ambient light, the sky gradient that cameras with
// Skybox clearing draw, optional distance fog, the sun's shadows and
// anti-aliasing.
#pragma once

#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential };

/// One per engine (a new engine starts from these defaults): a clear afternoon with a blue
/// sky, a pale horizon, grey-green ground and a soft fill light.
struct RenderSettings {
    /// Light that reaches every surface regardless of lights.
    Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
    /// Sky gradient: straight up, at the horizon, and below it.
    Color skyColor{0.30f, 0.55f, 0.90f, 1.0f};
    Color horizonColor{0.80f, 0.87f, 0.95f, 1.0f};
    Color groundColor{0.42f, 0.44f, 0.40f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.80f, 0.87f, 0.95f, 1.0f};
    /// Linear fog: metres where it starts and where it is full.
    float fogStartDistance = 60.0f;
    float fogEndDistance = 300.0f;
    /// Exponential fog density per metre.
    float fogDensity = 0.01f;
    /// The sun's shadows: 1 on, 0 off, −1 automatic (on a GPU, off on a software rasteriser,
    /// where they cost more than the rest of the frame); how far from the camera they reach
    /// (metres), and the shadow map's size in texels (64..4096).
    int shadows = -1;
    float shadowDistance = 60.0f;
    int shadowResolution = 1024;
    /// Anti-aliasing: samples per pixel of the frame (0 or 1 = none, 2, 4, 8); the driver's
    /// most when it offers fewer, none when it offers no multisampling. −1 = automatic: 4 on
    /// a GPU, none on a software rasteriser (where it doubles the frame time).
    int antiAliasing = -1;
    /// The 3D scene's render scale: the world is drawn at this share of the window's width and
    /// height (0.5..1) and stretched over it, while the UI stays at the window's size. ≤ 0 =
    /// automatic: full size while the frames fit their slot, down in steps to 0.5 when the
    /// measured frame work stays over it, back up when there is clear headroom (RenderScale.h).
    /// 1 = always full size.
    float renderScale = -1.0f;

    /// The running engine's settings.
    static RenderSettings& current();
};

} // namespace engine
