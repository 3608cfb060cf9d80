#include "tools/synth/Oscillator.h"

#include "tools/synth/Dsp.h"

#include <cmath>

namespace synth {

namespace {

// PolyBLEP: subtracts a two-sample polynomial approximation of the band-limited step from a
// naive discontinuity. t is the phase in [0, 1), dt the phase step per sample.
double PolyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

float WaveAt(Wave wave, double phase, double step) {
    double t = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(kTwoPi * t));
    case Wave::Triangle:
        // Harmonics already fall as 1/n^2, so the naive shape aliases very little.
        return static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
    case Wave::Saw:
        return static_cast<float>(2.0 * t - 1.0 - PolyBlep(t, step));
    case Wave::Square: {
        double v = t < 0.5 ? 1.0 : -1.0;
        v += PolyBlep(t, step);
        double t2 = t + 0.5;
        v -= PolyBlep(t2 - std::floor(t2), step);
        return static_cast<float>(v);
    }
    }
    return 0.0f;
}

float Oscillator::Next(double hz) {
    double step = hz / kSampleRate;
    float v = WaveAt(_wave, _phase, step);
    _phase += step;
    _phase -= std::floor(_phase);
    return v;
}

} // namespace synth
