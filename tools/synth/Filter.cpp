#include "tools/synth/Filter.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Shared terms of the cookbook formulas: w0 = 2 pi f / fs, alpha = sin(w0) / (2 q).
struct Terms {
    double cosw, alpha;
};

Terms TermsFor(double hz, double q) {
    double f = std::clamp(hz, 10.0, 0.49 * kSampleRate);
    double w0 = kTwoPi * f / kSampleRate;
    return {std::cos(w0), std::sin(w0) / (2.0 * std::max(q, 0.05))};
}

} // namespace

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = a1 / a0;
    _a2 = a2 / a0;
}

void Biquad::SetLowPass(double hz, double q) {
    Terms t = TermsFor(hz, q);
    Set((1 - t.cosw) / 2, 1 - t.cosw, (1 - t.cosw) / 2, 1 + t.alpha, -2 * t.cosw, 1 - t.alpha);
}

void Biquad::SetBandPass(double hz, double q) {
    Terms t = TermsFor(hz, q);
    Set(t.alpha, 0, -t.alpha, 1 + t.alpha, -2 * t.cosw, 1 - t.alpha);
}

Biquad Biquad::LowPass(double hz, double q) {
    Biquad f;
    f.SetLowPass(hz, q);
    return f;
}

Biquad Biquad::HighPass(double hz, double q) {
    Biquad f;
    Terms t = TermsFor(hz, q);
    f.Set((1 + t.cosw) / 2, -(1 + t.cosw), (1 + t.cosw) / 2, 1 + t.alpha, -2 * t.cosw, 1 - t.alpha);
    return f;
}

Biquad Biquad::BandPass(double hz, double q) {
    Biquad f;
    f.SetBandPass(hz, q);
    return f;
}

float Biquad::Process(float x) {
    double y = _b0 * x + _z1;
    _z1 = _b1 * x - _a1 * y + _z2;
    _z2 = _b2 * x - _a2 * y;
    return static_cast<float>(y);
}

void Filter(Buffer& buffer, Biquad filter) {
    for (float& s : buffer)
        s = filter.Process(s);
}

void FilterLooped(Buffer& buffer, Biquad filter) {
    // The filter's memory decays geometrically, so after one period of warm-up its state
    // matches the endless signal's to far below one 16-bit step for the cut-offs used here.
    for (float s : buffer)
        filter.Process(s);
    for (float& s : buffer)
        s = filter.Process(s);
}

} // namespace synth
