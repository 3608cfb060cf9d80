// ParticleSystem: camera-facing particles emitted from a cone (or a sphere or a point),
// moving at a start speed under scaled gravity, fading and growing over their lifetime.
// With collision on, a particle that meets a collider of `collidesWith` bounces and loses
// lifetime as set, and OnParticleCollision(other) reaches the behaviours on this object and
// on the object it struck (the struck object's behaviours get this system's object).
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Layers.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

CC_ENUM(ParticleSystemSimulationSpace, Local, World);
CC_ENUM(ParticleSystemShapeType, Cone, Sphere, Point);

/// A number of particles emitted at a time (seconds from the start of each cycle).
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
};

struct Particle {
    /// World space (or the system's space when simulating in local space).
    Vector3 position;
    Vector3 velocity;
    float startLifetime = 1.0f;
    /// Seconds left; the particle dies at 0.
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
};

/// What a collision query reports for one particle's move.
struct ParticleHit {
    Vector3 point;
    Vector3 normal;
    GameObject* object = nullptr;
};

class ParticleSystem : public Renderer {
public:
    // Main settings.
    /// Seconds of one emission cycle.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    /// Seconds.
    float startLifetime = 5.0f;
    /// Metres per second along the emission direction.
    float startSpeed = 5.0f;
    /// Metres across.
    float startSize = 1.0f;
    Color startColor = Color::white();
    /// Multiplies the physics gravity (0 = none).
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    /// 0..1: random spread of lifetime, speed and size around their start values.
    float startRandomness = 0.0f;
    /// Seed of the system's own random numbers (0 = from the engine's Random at play).
    int randomSeed = 0;

    // Emission.
    /// Particles per second of scaled time.
    float emissionRate = 10.0f;
    std::vector<ParticleBurst> bursts;

    // Shape: a cone opening along the object's +Z.
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    /// Half-angle of the cone in degrees (0 = a straight jet).
    float shapeAngle = 25.0f;
    /// Radius of the cone's base or of the sphere, in metres.
    float shapeRadius = 1.0f;

    // Over lifetime.
    /// Colour at the end of life, multiplied with the start colour (alpha fades).
    Color endColor = Color::white();
    /// Size at the end of life as a multiple of the start size.
    float endSize = 1.0f;

    // Rendering.
    RenderMode blendMode = RenderMode::Transparent;
    /// Optional particle texture; a soft round spot when empty.
    std::shared_ptr<Texture> texture;

    // Collision.
    bool collision = false;
    LayerMask collidesWith = LayerMask::Everything;
    /// Fraction of the speed kept along the surface normal after a hit.
    float bounce = 1.0f;
    /// Fraction of the speed lost on each hit.
    float dampen = 0.0f;
    /// Fraction of the start lifetime lost on each hit (1 = the particle dies).
    float lifetimeLoss = 0.0f;
    /// Sends OnParticleCollision to behaviours.
    bool sendCollisionMessages = true;

    /// Starts (or resumes) emitting; a stopped system restarts its cycle.
    void Play();
    /// Stops emitting; live particles play out.
    void Stop() { Stop(false); }
    /// Stops emitting; with clear, live particles are removed too.
    void Stop(bool clear);
    void Pause();
    /// Removes every live particle.
    void Clear();
    /// Emits count particles now.
    void Emit(int count);
    bool isPlaying() const { return _playing; }
    bool isPaused() const { return _paused; }
    /// Playing and still inside its emission cycle (or looping).
    bool isEmitting() const;
    bool isStopped() const { return !_playing && !_paused && _particles.empty(); }
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int particleCount() const { return int(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    /// Seconds into the current cycle.
    float time() const { return _time; }

    /// The query collisions use: does a particle moving from → to hit something of mask?
    /// InstallRender sets it to the physics world's ray casts (UsePhysicsForParticleCollisions);
    /// tests may set their own; without one, particles never collide.
    using CollisionQuery = std::function<bool(Vector3 from, Vector3 to, int layerMask, ParticleHit& hit)>;
    static void SetCollisionQuery(CollisionQuery query);
    static bool HasCollisionQuery();

    /// Advances the particles by dt seconds; called once per frame by the renderer's update.
    void Simulate(float dt);
    void Collect(DrawContext& ctx) override;
    bool simulates() const override { return true; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Spawn(int count);
    float Rand01();
    void Collide(Particle& p, Vector3 from, std::vector<GameObject*>& struck);

    std::vector<Particle> _particles;
    bool _playing = false, _paused = false, _seeded = false;
    float _time = 0.0f, _emitAccumulator = 0.0f;
    int _cycle = 0;
    std::vector<bool> _burstDone;
    uint64_t _rng[2] = {0, 0};
};

/// Makes particle collisions use Physics::Raycast against solid colliders (InstallRender
/// calls it).
void UsePhysicsForParticleCollisions();

} // namespace engine
