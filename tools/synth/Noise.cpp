/*
 * Turns a seeded 32-bit state into repeatable samples; each draw advances that state, so the order
 * of calls decides the values.
 */
#include "tools/synth/Noise.h"

namespace synth {

float Noise::Next() {
    // xorshift32 (Marsaglia): full period 2^32 - 1 over non-zero states.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The middle of the state's range, 2147483648, maps to 0.
    return static_cast<float>(static_cast<double>(_state) / 2147483648.0 - 1.0);
}

double Noise::Range(double lo, double hi) {
    return lo + (hi - lo) * 0.5 * (Next() + 1.0);
}

Buffer WhiteNoise(std::size_t count, std::uint32_t seed) {
    Noise noise(seed);
    Buffer out(count);
    for (float& s : out)
        s = noise.Next();
    return out;
}

} // namespace synth
