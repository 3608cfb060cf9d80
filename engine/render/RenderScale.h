// RenderScale: how large the 3D scene is drawn before it is stretched over the window. The UI
// is always drawn at the window's size; only the world gets softer.
//
// Automatic (RenderSettings::renderScale ≤ 0): on hardware that cannot draw the scene within
// the frame's slot the scale comes down a step at a time, and it goes back up when the frames
// have clear headroom at the larger size. Each decision looks at a window of frames (never one
// frame), a step down waits for a window over the slot, a step up for several calm windows in a
// row, and the step up is only taken when the work, grown by the pixels the larger size adds,
// still fits well inside the slot, so that the scale does not swing between two sizes.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace engine {

/// One side of the scene's target at scale (at least one pixel).
inline int ScaledSize(int full, float scale) {
    return scale >= 1.0f ? full : std::max(1, int(std::lround(float(full) * scale)));
}

class RenderScaleControl {
public:
    /// The smallest scale (half the width and height) and the size of a step.
    static constexpr float kMinimum = 0.5f;
    static constexpr float kStep = 0.125f;
    /// Frames one decision looks at, and calm windows in a row before a step up.
    static constexpr size_t kWindow = 30;
    static constexpr int kCalmWindowsToGrow = 4;
    /// A window whose slowest frames (its 90th percentile) take more than this share of the
    /// slot steps down; a step up needs the grown estimate under the second share.
    static constexpr double kOverBudget = 0.95;
    static constexpr double kGrowBudget = 0.8;
    /// Frames left out after a scene comes in: its load, first uploads and first draws say
    /// nothing about what its frames will cost.
    static constexpr int kSettleFrames = 30;

    /// One presented frame: setting is RenderSettings::renderScale (≤ 0 automatic, otherwise
    /// the fixed scale, kept within kMinimum..1), workMs what the frame cost before pacing and
    /// periodMs the frame's slot (0 when the frames run unpaced: nothing to measure against,
    /// the automatic scale then stays where it is).
    void Frame(float setting, double workMs, double periodMs);
    /// A new scene is on screen: the partial window is dropped and the next kSettleFrames
    /// frames do not count (the scale stays where it is meanwhile).
    void Settle();
    /// The scale the next frame's scene is drawn at (kMinimum..1).
    float scale() const { return _scale; }

private:
    void StartWindow();
    float _scale = 1.0f;
    std::array<double, kWindow> _work{};
    size_t _count = 0;
    int _calmWindows = 0;
    int _settling = 0;
};

} // namespace engine
