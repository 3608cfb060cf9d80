// Deterministic noise: every clip seeds its own generator, so the build writes the same bytes
// on every machine and every run.
#pragma once

#include "tools/synth/Dsp.h"

#include <cstdint>

namespace synth {

/// A small xorshift generator; the same seed always gives the same sequence.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}

    /// Uniform white noise in [-1, 1).
    float Next();
    /// Uniform value in [lo, hi).
    double Range(double lo, double hi);

private:
    std::uint32_t _state;
};

/// A buffer of white noise of `count` samples.
Buffer WhiteNoise(std::size_t count, std::uint32_t seed);

} // namespace synth
