/*
 * Computes the factor by which Canvas scales its layout, from the window size and the chosen mode.
 * Enabling or disabling the scaler makes the canvas on the same object lay out again at once.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Sizes of zero or less would give a division by zero or a logarithm without a finite result.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
        screenHeight <= 0.0f)
        return 1.0f;
    float rw = screenWidth / referenceResolution.x;
    float rh = screenHeight / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
        return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
        // Blending in log space treats a doubling of either side the same way.
        float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        float logW = std::log2(rw), logH = std::log2(rh);
        // A 1080 × 3840 screen against 1080 × 1920 has logs 0 and 1; a match of 0.5 gives 2^0.5,
        // about 1.41.
        return std::exp2(logW + (logH - logW) * match);
    }
    }
}

void CanvasScaler::OnEnable() {
    if (auto* c = GetComponent<Canvas>()) c->UpdateLayout();
}

void CanvasScaler::OnDisable() {
    if (auto* c = GetComponent<Canvas>()) c->UpdateLayout();
}

} // namespace engine
