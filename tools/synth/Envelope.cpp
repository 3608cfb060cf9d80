#include "tools/synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

double HeldLevel(const Adsr& e, double t) {
    if (t < 0.0) return 0.0;
    if (t < e.attack) return t / e.attack;
    double d = t - e.attack;
    if (d < e.decay) return 1.0 + (e.sustain - 1.0) * (d / e.decay);
    return e.sustain;
}

} // namespace

float Adsr::At(double t, double held) const {
    if (t < held) return static_cast<float>(HeldLevel(*this, t));
    double r = t - held;
    if (r >= release) return 0.0f;
    // Linear release from the level reached at note off, so a short note never jumps.
    return static_cast<float>(HeldLevel(*this, held) * (1.0 - r / release));
}

float ExpDecay(double t, double tau) {
    if (t < 0.0) return 0.0f;
    return static_cast<float>(std::exp(-t / std::max(tau, 1e-6)));
}

} // namespace synth
