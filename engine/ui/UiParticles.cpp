/*
 * Draws a burst of pieces whose motion is computed from their age instead of being stepped. Play
 * rolls the random start values once and stores them in _pieces; StateOf derives a piece's place,
 * turn, width and colour at a given time, and PopulateMesh turns the living ones into quads.
 * Expired pieces stay in the list, merely skipped, until the next Play or Clear.
 */
#include "engine/ui/UiParticles.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

/// splitmix64: small, fast and good enough for scattering pieces.
struct Rng {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
    float Unit() { return float(Next() >> 40) / float(1ull << 24); } // [0, 1)
    float Signed() { return Unit() * 2.0f - 1.0f; }                  // [-1, 1)
};

// Scales value by a random factor around 1: 2.5 with randomness 0.3 lands between 1.75 and 3.25.
float Vary(float value, float randomness, Rng& rng) {
    return value * (1.0f + std::clamp(randomness, 0.0f, 1.0f) * rng.Signed());
}

} // namespace

void UiParticles::OnEnable() {
    if (playOnEnable) Play();
}

void UiParticles::Play() {
    // Only a zero seed draws from the engine's Random, so a burst with a fixed seed leaves that
    // sequence untouched.
    Rng rng{uint64_t(randomSeed != 0 ? randomSeed : Random::Range(1, 0x7fffffff))};
    _startTime = Time::timeAsDouble();
    _pieces.clear();
    const int n = std::max(0, count);
    _pieces.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        Piece p;
        // The order of the draws is part of what a seed means: adding, removing or moving one
        // changes the look of every burst with a fixed seed.
        float along = rng.Unit();
        p.start = emitFrom + (emitTo - emitFrom) * along;
        float angle = (direction + spread * rng.Signed()) * kDegToRad;
        float v = std::max(0.0f, Vary(speed, speedRandomness, rng));
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        // The floor keeps a life above zero even when full randomness would shrink it to almost
        // nothing.
        p.life = std::max(0.05f, Vary(lifetime, lifetimeRandomness, rng));
        p.spinRate = spin * rng.Signed();
        p.angle0 = 360.0f * rng.Unit();
        p.tumblePhase = 2.0f * std::numbers::pi_v<float> * rng.Unit();
        float scale = std::max(0.1f, Vary(1.0f, sizeRandomness, rng));
        p.width = size.x * scale;
        p.height = size.y * scale;
        p.color = colors.empty() ? Color::white() : colors[size_t(rng.Next() % colors.size())];
        _pieces.push_back(p);
    }
}

void UiParticles::Clear() {
    _pieces.clear();
}

float UiParticles::age() const {
    // Subtracts in double before narrowing, so a burst late in a long session still moves
    // smoothly.
    return float(Time::timeAsDouble() - _startTime);
}

UiParticles::PieceState UiParticles::StateOf(int index, float t) const {
    PieceState s;
    // An unknown index or a negative age yields the default state, which is not alive.
    if (index < 0 || index >= int(_pieces.size()) || t < 0.0f) return s;
    const Piece& p = _pieces[size_t(index)];
    if (t >= p.life) return s;
    s.alive = true;
    // Start point: a fraction of the rectangle, relative to the pivot.
    Vector2 origin;
    // The start is stored as a fraction, so resizing the rectangle moves a running burst with it.
    // Gravity, drag, tumble and fadeOut are also read live, and changing one reshapes the whole
    // path since Play.
    if (RectTransform* rt = rectTransform()) {
        Rect r = rt->rect();
        origin = {r.xMin() + p.start.x * r.width, r.yMin() + p.start.y * r.height};
    }
    // dv/dt = -k v - g ŷ  =>  x(t) = v0x (1 - e^-kt) / k,  y(t) = (v0y + g/k)(1 - e^-kt) / k - g t / k.
    const float k = std::max(drag, 0.0f);
    float reach; // ∫0..t e^-ks ds
    // Near-zero drag would divide by almost nothing, so the drag-free limit is used instead.
    if (k > 1e-4f)
        reach = (1.0f - std::exp(-k * t)) / k;
    else
        reach = t;
    // The formula above, regrouped around reach. With drag 1.5, gravity 1800 and t = 1, reach is
    // about 0.518 and fall about 578, so a launch at 1500 straight up stands about 198 above its
    // start.
    float fall = k > 1e-4f ? gravity * (t - reach) / k : 0.5f * gravity * t * t;
    s.position = {origin.x + p.velocity.x * reach, origin.y + p.velocity.y * reach - fall};
    s.angle = p.angle0 + p.spinRate * t;
    float turn = tumble > 0.0f
                     ? std::fabs(std::cos(p.tumblePhase + 2.0f * std::numbers::pi_v<float> * tumble * t))
                     : 1.0f;
    // The floor keeps a piece seen edge-on from vanishing: a width of 26 shrinks to 3.9 at the
    // least.
    s.width = p.width * std::max(0.15f, turn);
    s.height = p.height;
    s.color = p.color;
    float fade = std::clamp(fadeOut, 0.0f, 1.0f) * p.life;
    // A life of 2.5 with fadeOut 0.3 fades over the last 0.75 seconds; at 2.2 the alpha is scaled
    // by 0.3 / 0.75 = 0.4. The test on fade also avoids dividing by zero.
    if (fade > 0.0f && t > p.life - fade) s.color.a *= (p.life - t) / fade;
    return s;
}

int UiParticles::aliveCount() const {
    const float t = age();
    int n = 0;
    for (const Piece& p : _pieces)
        if (t >= 0.0f && t < p.life) ++n;
    return n;
}

bool UiParticles::Raycast(Vector2) const {
    return false;
}

void UiParticles::PopulateMesh(UiMesh& mesh, const UiMeshContext& context) const {
    const float t = age();
    for (int i = 0; i < int(_pieces.size()); ++i) {
        PieceState s = StateOf(i, t);
        if (!s.alive) continue;
        Color c = s.color * context.color;
        if (c.a <= 0.0f) continue;
        float a = s.angle * kDegToRad;
        // Half-extents of the piece along its own turned axes; at 90 degrees a 26 x 14 piece gets
        // ax = (0, 13) and ay = (-7, 0).
        Vector2 ax{std::cos(a) * s.width * 0.5f, std::sin(a) * s.width * 0.5f};
        Vector2 ay{-std::sin(a) * s.height * 0.5f, std::cos(a) * s.height * 0.5f};
        UiVertex v0{s.position - ax - ay, {0, 0}, c};
        UiVertex v1{s.position - ax + ay, {0, 1}, c};
        UiVertex v2{s.position + ax + ay, {1, 1}, c};
        UiVertex v3{s.position + ax - ay, {1, 0}, c};
        // Two triangles sharing the diagonal v0-v2, with the corners in the same order as
        // UiMesh::AddQuad.
        mesh.AddTriangle(v0, v1, v2);
        mesh.AddTriangle(v2, v3, v0);
    }
}

} // namespace engine
