/*
 * Runs particle effects on the CPU and turns them into camera-facing quads. Play and Stop set the
 * state, and Simulate then advances the clock, emits through Spawn, moves the particles, lets
 * Collide deflect them, removes the dead and last of all sends the collision messages. Collect
 * reads the resulting list and appends one draw item to the frame. Particles are kept in world
 * space or in the object's own space according to simulationSpace, so each stage converts where it
 * needs world coordinates. The collision query is shared by the systems of an engine through
 * RenderModule.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {
// The collision query installed for this engine (by the render module, over physics).
ParticleSystem::CollisionQuery& Query() {
    return RenderModule::Get().particleCollisions;
}

// A soft round spot: alpha falls off smoothly from the centre to the rim.
Texture* DefaultParticleTexture() {
    // Built on first use and then shared by the systems that have no texture of their own.
    static std::shared_ptr<Texture> tex = [] {
        const int n = 64;
        std::vector<uint8_t> px(size_t(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres are mapped to -1..1, so with n = 64 the first is at -0.984 and the
                // last at 0.984, symmetric about the middle.
                float dx = (float(x) + 0.5f) / n * 2.0f - 1.0f, dy = (float(y) + 0.5f) / n * 2.0f - 1.0f;
                float r = std::sqrt(dx * dx + dy * dy);
                float a = Mathf::Clamp01(1.0f - r);
                // Smoothstep flattens the curve at the centre and the rim: 0.5 stays 0.5, while
                // 0.25 drops to about 0.16.
                a = a * a * (3.0f - 2.0f * a);
                uint8_t* p = &px[(size_t(y) * n + size_t(x)) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = uint8_t(a * 255.0f + 0.5f);
            }
        return Texture::FromPixels(n, n, std::move(px));
    }();
    return tex.get();
}
} // namespace

void ParticleSystem::SetCollisionQuery(CollisionQuery query) {
    Query() = std::move(query);
}
bool ParticleSystem::HasCollisionQuery() {
    return bool(Query());
}

void ParticleSystem::Awake() {
    _burstDone.assign(bursts.size(), false);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) {
        // Play only resumes a paused system and ignores a playing one, so the state is cleared
        // first to make enabling begin a fresh cycle.
        Stop(true);
        Play();
    }
}

void ParticleSystem::Play() {
    // Resuming keeps the clock, the emission remainder and the burst flags, so bursts that already
    // fired in this cycle do not repeat.
    if (_paused) {
        _paused = false;
        _playing = true;
        return;
    }
    if (_playing) return;
    _playing = true;
    _time = 0.0f;
    _emitAccumulator = 0.0f;
    _cycle = 0;
    _burstDone.assign(bursts.size(), false);
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    _paused = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Pause() {
    if (_playing) {
        _playing = false;
        _paused = true;
    }
}

void ParticleSystem::Clear() {
    _particles.clear();
}

bool ParticleSystem::isEmitting() const {
    return _playing && (looping || _time < duration);
}

void ParticleSystem::Emit(int count) {
    if (!_seeded) Rand01();
    Spawn(count);
}

// xorshift128+, seeded once, so that each system's particles repeat run to run.
float ParticleSystem::Rand01() {
    if (!_seeded) {
        uint64_t seed =
            randomSeed != 0 ? uint64_t(uint32_t(randomSeed)) : uint64_t(Random::Range(1, 0x7FFFFFFF));
        _rng[0] = seed * 0x9E3779B97F4A7C15ull + 1;
        _rng[1] = (seed ^ 0xD1B54A32D192ED03ull) * 0xBF58476D1CE4E5B9ull + 7;
        _seeded = true;
    }
    uint64_t s1 = _rng[0];
    const uint64_t s0 = _rng[1];
    _rng[0] = s0;
    s1 ^= s1 << 23;
    _rng[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    // The top 24 bits are divided by 2^24, which a float holds exactly, so the result is at least
    // 0 and always below 1.
    return float((_rng[1] + s0) >> 40) / float(1ull << 24);
}

void ParticleSystem::Spawn(int count) {
    Transform* t = transform();
    bool world = simulationSpace == ParticleSystemSimulationSpace::World;
    // At maxParticles the rest of the request is dropped, not postponed.
    for (int i = 0; i < count && int(_particles.size()) < maxParticles; ++i) {
        auto vary = [&](float v) {
            // With startRandomness 0.2 a value of 5 lands between 4 and 6. A number is drawn even
            // when the spread is 0, so changing the spread does not shift the random sequence.
            return v * (1.0f + (Rand01() * 2.0f - 1.0f) * Mathf::Clamp01(startRandomness));
        };
        Vector3 pos, dir;
        if (shapeType == ParticleSystemShapeType::Sphere) {
            // Uniform direction; uniform in the ball's volume.
            float z = Rand01() * 2.0f - 1.0f, a = Rand01() * Mathf::PI * 2.0f,
                  s = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {s * std::cos(a), s * std::sin(a), z};
            // The cube root evens out the volume: a draw of 0.125 gives half the radius, and that
            // inner ball holds an eighth of the volume.
            pos = dir * (shapeRadius * std::cbrt(Rand01()));
        } else {
            // A point on the cone's base disc (uniform in area); its direction leans outwards
            // in proportion to its distance from the axis, reaching the cone angle at the rim.
            float radius = shapeType == ParticleSystemShapeType::Point ? 0.0f : shapeRadius;
            float f = std::sqrt(Rand01()), a = Rand01() * Mathf::PI * 2.0f;
            Vector3 radial(std::cos(a), std::sin(a), 0.0f);
            pos = radial * (radius * f);
            // With a 25 degree cone and f = 0.5 the particle leans 12.5 degrees.
            float lean = Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad * f;
            dir = Vector3(0, 0, std::cos(lean)) + radial * std::sin(lean);
        }
        Particle p;
        // The lower limit keeps the division by startLifetime in Collect valid.
        p.startLifetime = std::max(0.01f, vary(startLifetime));
        p.remainingLifetime = p.startLifetime;
        p.startSize = std::max(0.0f, vary(startSize));
        p.startColor = startColor;
        float speed = vary(startSpeed);
        if (world) {
            p.position = t->TransformPoint(pos);
            p.velocity = t->TransformDirection(dir) * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        _particles.push_back(p);
    }
}

void ParticleSystem::Collide(Particle& p, Vector3 from, std::vector<GameObject*>& struck) {
    const auto& query = Query();
    if (!query) return;
    bool world = simulationSpace == ParticleSystemSimulationSpace::World;
    Transform* t = transform();
    // The query works in world space, so local particles are converted here and their results
    // converted back below.
    Vector3 a = world ? from : t->TransformPoint(from),
            b = world ? p.position : t->TransformPoint(p.position);
    if ((b - a).sqrMagnitude() < 1e-12f) return;
    ParticleHit hit;
    if (!query(a, b, collidesWith.value, hit)) return;
    // Each struck object is listed once per step however many particles hit it. The system's own
    // object is left out of the messages, though the particle still bounces off it.
    if (hit.object && hit.object != gameObject() &&
        std::find(struck.begin(), struck.end(), hit.object) == struck.end())
        struck.push_back(hit.object);
    Vector3 v = world ? p.velocity : t->TransformDirection(p.velocity);
    Vector3 n = hit.normal.normalized();
    Vector3 vn = n * Vector3::Dot(v, n), vt = v - vn;
    // Only the part along the normal is reversed. A velocity of (3, -4, 0) on a floor with bounce
    // 0.5 and dampen 0 becomes (3, 2, 0); dampen 0.5 then halves it to (1.5, 1, 0).
    v = (vt - vn * bounce) * (1.0f - Mathf::Clamp01(dampen));
    // The particle rests just off the surface, so that its next ray does not start on the
    // collider. The remainder of this step's move is given up.
    Vector3 pos = hit.point + n * 0.01f;
    p.velocity = world ? v : t->InverseTransformDirection(v);
    p.position = world ? pos : t->InverseTransformPoint(pos);
    // This may take the lifetime to 0 or below; Simulate removes such particles at the end of the
    // same step.
    p.remainingLifetime -= p.startLifetime * lifetimeLoss;
}

void ParticleSystem::Simulate(float dt) {
    // A paused system freezes its live particles, whereas a stopped one goes on moving them.
    if (_paused || dt <= 0.0f) return;
    if (_playing) {
        float before = _time;
        _time += dt;
        if (looping || before < duration) {
            // A one-shot system emits only for the part of the step inside its duration: from 4.9
            // s with a step of 0.2 s and a duration of 5 s, that is 0.1 s.
            float emitTime = looping ? dt : std::min(dt, duration - before);
            _emitAccumulator += std::max(0.0f, emissionRate) * emitTime;
            int n = int(_emitAccumulator);
            // The fraction is carried over, so 10 particles per second at 60 frames per second
            // gives one about every sixth frame instead of none.
            _emitAccumulator -= float(n);
            if (n > 0) Spawn(n);
        }
        // Bursts of this cycle, then of the cycles that began during this step.
        for (;;) {
            // The bursts list is public and can change size between steps; the flags must match it
            // before they are indexed.
            if (_burstDone.size() != bursts.size()) _burstDone.assign(bursts.size(), false);
            for (size_t i = 0; i < bursts.size(); ++i)
                if (!_burstDone[i] && _time >= bursts[i].time && bursts[i].time < duration) {
                    _burstDone[i] = true;
                    Spawn(bursts[i].count);
                }
            // Bursts are checked before the clock wraps, so one at 4.95 s still fires when a step
            // goes from 4.9 to 5.1 s in a 5 s loop. The next pass, at 0.1 s, then fires a burst
            // set at 0. A duration of 0 has to leave here, as subtracting it would loop for ever.
            if (_time < duration || !looping || duration <= 0.0f) break;
            _time -= duration;
            ++_cycle;
            _burstDone.assign(bursts.size(), false);
        }
    }

    bool world = simulationSpace == ParticleSystemSimulationSpace::World;
    Vector3 g = Vector3(0, -9.81f, 0) * gravityModifier;
    // Gravity points down in the world, so a rotated system needs it turned into its own space.
    if (!world) g = transform()->InverseTransformDirection(g);
    std::vector<GameObject*> struck;
    bool collide = collision && HasCollisionQuery();
    // Nothing in this loop may add particles, since growing the vector would invalidate p.
    for (Particle& p : _particles) {
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        p.velocity += g * dt;
        Vector3 from = p.position;
        p.position += p.velocity * dt;
        if (collide) Collide(p, from, struck);
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0.0f; }),
                     _particles.end());
    // A one-shot system counts as playing until its last particle is gone, and can then be started
    // again by Play.
    if (_playing && !looping && _time >= duration && _particles.empty()) _playing = false;

    if (struck.empty() || !sendCollisionMessages) return;
    // Both sides hear of it: behaviours here get the struck object, the struck object's
    // behaviours get this system's object. Objects destroyed meanwhile are skipped.
    Ref<GameObject> self(gameObject());
    // The raw pointers become Refs before the first handler runs, because handlers may destroy
    // objects, this system included. No member of the system is used after that point.
    std::vector<Ref<GameObject>> others(struck.begin(), struck.end());
    for (const Ref<GameObject>& other : others) {
        if (!self || !other) continue;
        for (MonoBehaviour* b : self->GetComponents<MonoBehaviour>()) {
            Ref<MonoBehaviour> rb(b);
            GameObject* o = other.get();
            Engine::SafeCall("OnParticleCollision", [&] {
                if (rb && o) rb->OnParticleCollision(o);
            });
        }
        if (!other || !self) continue;
        for (MonoBehaviour* b : other->GetComponents<MonoBehaviour>()) {
            Ref<MonoBehaviour> rb(b);
            GameObject* s = self.get();
            Engine::SafeCall("OnParticleCollision", [&] {
                if (rb && s) rb->OnParticleCollision(s);
            });
        }
    }
}

void ParticleSystem::Collect(DrawContext& ctx) {
    if (_particles.empty()) return;
    bool world = simulationSpace == ParticleSystemSimulationSpace::World;
    Transform* t = transform();
    Matrix4x4 toWorld = world ? Matrix4x4::identity() : t->localToWorldMatrix();
    std::vector<Vector3> pos(_particles.size());
    Vector3 lo, hi;
    float maxSize = 0.0f;
    for (size_t i = 0; i < _particles.size(); ++i) {
        pos[i] = world ? _particles[i].position : toWorld.MultiplyPoint3x4(_particles[i].position);
        lo = i == 0 ? pos[i] : Vector3::Min(lo, pos[i]);
        hi = i == 0 ? pos[i] : Vector3::Max(hi, pos[i]);
        maxSize = std::max(maxSize, _particles[i].startSize * std::max(1.0f, endSize));
    }
    Vector3 center = (lo + hi) * 0.5f;
    // Half the box diagonal covers the particle centres. A quad's corner lies about 0.71 of its
    // size from its centre, so adding the largest size covers the quads too.
    float radius = (hi - lo).magnitude() * 0.5f + maxSize;
    if (!ctx.Visible(center, radius)) return;

    // Back to front, so that blended particles overlap correctly.
    std::vector<size_t> order(_particles.size());
    std::iota(order.begin(), order.end(), size_t(0));
    if (blendMode == RenderMode::Transparent)
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return ctx.DepthOf(pos[a]) > ctx.DepthOf(pos[b]); });

    // Read before the quads are appended, as it tells AddDynamic where this system's indices
    // begin.
    int first = int(ctx.indices.size());
    Vector3 right = ctx.cameraRight, up = ctx.cameraUp;
    for (size_t i : order) {
        const Particle& p = _particles[i];
        float age = 1.0f - p.remainingLifetime / p.startLifetime;
        // Size runs linearly from startSize to startSize * endSize: with 2 and 3 at half its life
        // a particle is 4 across, so half is 2.
        float half = p.startSize * (1.0f + (endSize - 1.0f) * age) * 0.5f;
        Color c = p.startColor * Color::Lerp(Color::white(), endColor, age);
        uint32_t v = ctx.BeginDynamic();
        Vector3 r = right * half, u = up * half;
        ctx.AddVertex(pos[i] - r - u, {0, 0}, c);
        ctx.AddVertex(pos[i] + r - u, {1, 0}, c);
        ctx.AddVertex(pos[i] + r + u, {1, 1}, c);
        ctx.AddVertex(pos[i] - r + u, {0, 1}, c);
        ctx.AddQuad(v);
    }
    RenderMode mode = blendMode == RenderMode::Opaque ? RenderMode::Transparent : blendMode;
    DrawItem& d =
        ctx.AddDynamic(first, texture ? texture.get() : DefaultParticleTexture(), mode, center, radius);
    d.sortingOrder = sortingOrder;
    MarkVisible(ctx.frame);
}

} // namespace engine
