/*
 * Draws every number from one 128-bit state held by the engine, so the order of calls decides what
 * each caller gets. InitState restarts the sequence.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
// The generator's state, one per engine (seeded from its configuration).
struct RandomState {
    uint64_t s0 = 0x9E3779B97F4A7C15ull, s1 = 0xBF58476D1CE4E5B9ull;
};

RandomState& S() {
    return Engine::Get().Module<RandomState>();
}

uint64_t Next() {
    RandomState& r = S();
    uint64_t x = r.s0, y = r.s1;
    r.s0 = y;
    x ^= x << 23;
    r.s1 = x ^ y ^ (x >> 17) ^ (y >> 26);
    return r.s1 + y;
}

uint64_t SplitMix(uint64_t& z) {
    z += 0x9E3779B97F4A7C15ull;
    uint64_t r = z;
    r = (r ^ (r >> 30)) * 0xBF58476D1CE4E5B9ull;
    r = (r ^ (r >> 27)) * 0x94D049BB133111EBull;
    return r ^ (r >> 31);
}
} // namespace

void Random::InitState(uint64_t seed) {
    RandomState& r = S();
    r.s0 = SplitMix(seed);
    r.s1 = SplitMix(seed);
    // An all-zero state would make Next return 0 forever.
    if (r.s0 == 0 && r.s1 == 0) r.s1 = 1;
}

float Random::value() {
    // The top 24 bits divided by 2^24 - 1 reach both ends: 0 gives 0 and 16777215 gives 1.
    return float(Next() >> 40) / float((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The 64-bit subtraction cannot overflow, even from the lowest int to the highest.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(Next() % span));
}

} // namespace engine
