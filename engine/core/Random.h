// Seeded pseudo-random numbers (xorshift128+), so that a run with the same seed and input
// is the same run. The engine seeds it at start; tests may seed it themselves.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    /// A float in [0, 1].
    static float value();
    /// A float in [min, max] (inclusive of both ends, like the engine the game was made for).
    static float Range(float min, float max);
    /// An int in [min, max) (max excluded); min when max <= min.
    static int Range(int min, int max);
};

} // namespace engine
