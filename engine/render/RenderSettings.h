// RenderSettings: scene-wide look — ambient light, the sky gradient that cameras with
// Skybox clearing draw, and optional distance fog.
#pragma once

#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential };

struct RenderSettings {
    /// Light that reaches every surface regardless of lights.
    static Color ambientLight;
    /// Sky gradient: straight up, at the horizon, and below it.
    static Color skyColor;
    static Color horizonColor;
    static Color groundColor;
    static bool fog;
    static FogMode fogMode;
    static Color fogColor;
    /// Linear fog: metres where it starts and where it is full.
    static float fogStartDistance;
    static float fogEndDistance;
    /// Exponential fog density per metre.
    static float fogDensity;
    /// Puts every value back to its default (tests, scene loads).
    static void Reset();
};

} // namespace engine
