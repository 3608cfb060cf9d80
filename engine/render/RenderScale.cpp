#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RenderScaleControl::StartWindow() {
    _count = 0;
}

void RenderScaleControl::Settle() {
    _settling = kSettleFrames;
    _calmWindows = 0;
    StartWindow();
}

void RenderScaleControl::Frame(float setting, double workMs, double periodMs) {
    if (setting > 0.0f || !std::isfinite(setting)) {
        // A fixed scale; the automatic one starts over from it when switched back on.
        _scale = std::isfinite(setting) ? std::clamp(setting, kMinimum, 1.0f) : 1.0f;
        _calmWindows = 0;
        StartWindow();
        return;
    }
    if (!(periodMs > 0.0) || !std::isfinite(workMs) || workMs < 0.0) {
        // Unpaced frames have no slot to fit; nor does a frame without a measurement.
        _calmWindows = 0;
        StartWindow();
        return;
    }
    if (_settling > 0) {
        --_settling;
        return;
    }
    _work[_count++] = workMs;
    if (_count < kWindow) return;
    std::array<double, kWindow> sorted = _work;
    const size_t at = kWindow * 9 / 10;
    std::nth_element(sorted.begin(), sorted.begin() + long(at), sorted.end());
    const double slow = sorted[at];
    StartWindow();
    if (slow > kOverBudget * periodMs) {
        _calmWindows = 0;
        _scale = std::max(kMinimum, _scale - kStep);
        return;
    }
    if (_scale >= 1.0f) return;
    const float larger = std::min(1.0f, _scale + kStep);
    // As if all of the work grew with the pixels: more than it will, so a step up is sure.
    const double grown = slow * double(larger * larger) / double(_scale * _scale);
    if (grown < kGrowBudget * periodMs) {
        if (++_calmWindows >= kCalmWindowsToGrow) {
            _calmWindows = 0;
            _scale = larger;
        }
    } else {
        _calmWindows = 0;
    }
}

} // namespace engine
