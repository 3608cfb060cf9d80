// Particle systems stepped by the frame loop: emission by rate and bursts, cycles, lifetime,
// gravity, the cone, play/stop/pause, seeded repeatability, and collisions reported to the
// behaviours on both sides.
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace engine;

class ParticleTest : public rendertest::RenderTest {
protected:
    // Gives every system a fixed seed, so that a test sees the same particles on each run. The
    // system plays without a call to Play, so tests that change its settings and need a clean
    // start call Stop(true) and Play afterwards.
    ParticleSystem* Make(std::string name = "Particles") {
        GameObject* go = GameObject::Create(std::move(name));
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->randomSeed = 11;
        return ps;
    }
};

// A narrow jet along +Z at 10 m/s whose particles collide with layer 4 and die on a hit (the
// fire truck's water jet in small).
void AimStraight(ParticleSystem* jet, float rate) {
    // Zero angle and radius put all particles on one line. At 10 m/s for 2 s they could fly 20 m,
    // so a wall at z = 3 is reached after 0.3 s, well within their lifetime.
    jet->shapeAngle = 0;
    jet->shapeRadius = 0;
    jet->startSpeed = 10;
    jet->startLifetime = 2;
    jet->emissionRate = rate;
    jet->collision = true;
    jet->collidesWith = 1 << 4;
    jet->lifetimeLoss = 1;
}

TEST_F(ParticleTest, EmitsByRateAndBursts) {
    ParticleSystem* ps = Make();
    ps->emissionRate = 30;
    // Longer than the whole test, so no particle dies and the count equals what was emitted.
    ps->startLifetime = 10;
    ps->bursts = {{0.5f, 40}};
    ps->Stop(true);
    ps->Play();
    Simulate(0.45f);
    EXPECT_NEAR(ps->particleCount(), 0.45f * 30, 1.0f);
    Simulate(0.1f);
    EXPECT_NEAR(ps->particleCount(), 0.55f * 30 + 40, 1.0f) << "the burst at 0.5 s";
    // Room for five more, while a further second at 30 per second would add about 30, so the limit
    // must be what stops the count.
    ps->maxParticles = ps->particleCount() + 5;
    Simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), ps->maxParticles) << "capped";
}

TEST_F(ParticleTest, CyclesEndOrRepeat) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 1;
    ps->startLifetime = 0.5f;
    ps->emissionRate = 20;
    ps->bursts = {{0.0f, 5}};
    ps->Stop(true);
    ps->Play();
    // The single cycle ends at 1 s. The checks fall at 0.98 s, still emitting, and at 1.08 s, when
    // particles born after 0.58 s are still alive; by 1.58 s even one born at the very end has
    // outlived its 0.5 s.
    Simulate(0.98f);
    EXPECT_TRUE(ps->isEmitting());
    Simulate(0.1f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "until the last particle dies";
    EXPECT_GT(ps->particleCount(), 0);
    Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());

    // Looping: the burst comes again every cycle.
    ParticleSystem* loop = Make("Loop");
    loop->duration = 0.5f;
    // No steady emission, and a lifetime beyond the test, so the final count is purely bursts:
    // four cycles of three make 12.
    loop->emissionRate = 0;
    loop->startLifetime = 10;
    loop->bursts = {{0.1f, 3}};
    loop->Stop(true);
    loop->Play();
    Simulate(1.65f);
    EXPECT_EQ(loop->particleCount(), 12) << "bursts at 0.1, 0.6, 1.1 and 1.6 s";
}

TEST_F(ParticleTest, StopPauseAndClear) {
    ParticleSystem* ps = Make();
    ps->emissionRate = 60;
    ps->startLifetime = 1;
    // About 30 particles are due after 0.5 s at 60 per second, and none has reached its lifetime
    // of 1 s; the bound of 20 leaves slack.
    Simulate(0.5f);
    int n = ps->particleCount();
    EXPECT_GT(n, 20);
    ps->Pause();
    Vector3 p0 = ps->particles()[0].position;
    Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_EQ(ps->particles()[0].position, p0) << "paused particles stand still";
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // An explicit Stop ends isPlaying at once even though particles remain, unlike a cycle that
    // runs out, where isPlaying holds until the last particle is gone.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0) << "live particles play out";
    Simulate(1.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    Simulate(0.2f);
    // Clear removes the particles but leaves the system playing; Stop(true) below ends the playing
    // too.
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    ps->Stop(true);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, ConeGravityAndLifetime) {
    ParticleSystem* ps = Make();
    ps->transform()->SetEulerAngles({0, 90, 0}); // the cone opens along +X
    ps->shapeAngle = 20;
    ps->shapeRadius = 0;
    ps->startSpeed = 10;
    ps->startLifetime = 1;
    ps->emissionRate = 0;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    // Emit works with a rate of zero and needs no step, so the velocities below are the launch
    // velocities, untouched by time. World space lets them be compared with the world's +X.
    ps->Emit(200);
    for (const Particle& p : ps->particles())
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::right()), 20.01f);

    ParticleSystem* drop = Make("Drop");
    drop->startSpeed = 0;
    drop->shapeRadius = 0;
    drop->gravityModifier = 1;
    drop->startLifetime = 2;
    drop->emissionRate = 0;
    drop->simulationSpace = ParticleSystemSimulationSpace::World;
    drop->Emit(1);
    Simulate(1.0f);
    ASSERT_EQ(drop->particleCount(), 1);
    // From rest, 1 s of fall gives 4.905 m. The position has the wider tolerance because summing
    // motion step by step misses the exact curve by about 0.08 m at a step of 1/60 s, while the
    // velocity adds up exactly.
    EXPECT_NEAR(drop->particles()[0].position.y, -0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(drop->particles()[0].velocity.y, -9.81f, 0.01f);
    Simulate(1.05f);
    EXPECT_EQ(drop->particleCount(), 0) << "dies at its lifetime";
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    auto run = [&](int seed) {
        ParticleSystem* ps = Make();
        ps->randomSeed = seed;
        ps->startRandomness = 0.5f;
        // Restarts the system now that the seed has replaced the one from Make.
        ps->Stop(true);
        ps->Play();
        Simulate(0.5f);
        std::vector<Vector3> out;
        for (const Particle& p : ps->particles())
            out.push_back(p.position);
        // Removes this run's system before the next one starts, so that only one is simulated at a
        // time.
        Object::DestroyImmediate(ps->gameObject());
        return out;
    };
    auto a = run(5), b = run(5), c = run(6);
    // Two empty lists would compare equal, so the checks below mean something only if particles
    // exist.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Records what it is told about particle collisions.
class CollisionRecorder : public MonoBehaviour {
public:
    std::vector<std::string> hits;
    bool destroyOnHit = false;
    void OnParticleCollision(GameObject* other) override {
        // The name is taken before the object may be destroyed on the next line.
        hits.push_back(other->name());
        if (destroyOnHit) Object::DestroyImmediate(other);
    }
};

TEST_F(ParticleTest, CollisionsReachBothSides) {
    // A wall across z = 3 belonging to "Fire", through the query hook.
    GameObject* fire = GameObject::Create("Fire");
    auto* fireEar = fire->AddComponent<CollisionRecorder>();
    int queriedMask = 0;
    // A Ref tests false once its object is destroyed, which the query and the check near the end
    // both depend on.
    Ref<GameObject> wall(fire);
    ParticleSystem::SetCollisionQuery([&](Vector3 from, Vector3 to, int mask, ParticleHit& hit) {
        queriedMask = mask;
        if (!wall || from.z > 3 || to.z < 3) return false;
        // The fraction of the step at which z reaches 3: a move from 2.9 to 3.1 gives 0.5. The
        // test above has already ruled out moves that start beyond the wall or stop short of it.
        float t = (3 - from.z) / (to.z - from.z);
        hit.point = from + (to - from) * t;
        hit.normal = Vector3::back();
        hit.object = wall.get();
        return true;
    });
    ParticleSystem* jet = Make("Jet");
    auto* jetEar = jet->gameObject()->AddComponent<CollisionRecorder>();
    AimStraight(jet, 20);
    Simulate(1.0f);
    EXPECT_EQ(queriedMask, 1 << 4);
    ASSERT_FALSE(jetEar->hits.empty());
    EXPECT_EQ(jetEar->hits[0], "Fire");
    ASSERT_FALSE(fireEar->hits.empty());
    EXPECT_EQ(fireEar->hits[0], "Jet");
    for (const Particle& p : jet->particles())
        EXPECT_LT(p.position.z, 3.0f) << "struck particles die";

    // Bouncing keeps them alive, moving back.
    jet->lifetimeLoss = 0;
    jet->bounce = 0.5f;
    // Drops the particles launched earlier, so those checked below have flown only under the
    // bounce settings. Half a second leaves about 0.2 s for the first ones to travel back.
    jet->Clear();
    Simulate(0.5f);
    bool backwards = false;
    for (const Particle& p : jet->particles())
        backwards |= p.velocity.z < 0;
    EXPECT_TRUE(backwards);
    for (const Particle& p : jet->particles())
        EXPECT_LE(p.position.z, 3.0f);

    // The jet's behaviour puts the fire out on the first message: the fire's behaviours are
    // not called on a destroyed object.
    jetEar->destroyOnHit = true;
    Simulate(0.2f);
    // The recorder on the fire went with its object, so fireEar must not be read from here on.
    EXPECT_FALSE(wall);
    jet->collision = false;
    size_t heard = jetEar->hits.size();
    Simulate(0.3f);
    EXPECT_EQ(jetEar->hits.size(), heard) << "no collisions when switched off";
}

TEST_F(ParticleTest, CollidesWithPhysicsCollidersOfItsMask) {
    // This test sets no collision query of its own and relies on the installed physics for the
    // hits.
    InstallPhysics(*engine);
    auto wall = [](const char* name, float z, int layer, bool trigger) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition({0, 0, z});
        auto* box = go->AddComponent<BoxCollider>();
        box->size = {6, 6, 0.2f};
        box->isTrigger = trigger;
        return go->AddComponent<CollisionRecorder>();
    };
    // Passed through: a trigger, and a wall on a layer the system ignores.
    CollisionRecorder* trigger = wall("Trigger", 1.5f, 4, true);
    CollisionRecorder* other = wall("OtherLayer", 2.0f, 5, false);
    // Stands behind the other two, so the jet must pass both to reach it. Its layer 4 matches the
    // mask 1 << 4 from AimStraight, and it is not a trigger.
    CollisionRecorder* fire = wall("Fire", 3.0f, 4, false);
    ParticleSystem* jet = Make("Jet");
    auto* jetEar = jet->gameObject()->AddComponent<CollisionRecorder>();
    AimStraight(jet, 30);
    Simulate(1.0f);
    // Without a hit the loop below would pass without checking anything.
    ASSERT_FALSE(jetEar->hits.empty());
    for (const std::string& h : jetEar->hits)
        EXPECT_EQ(h, "Fire");
    ASSERT_FALSE(fire->hits.empty());
    EXPECT_EQ(fire->hits[0], "Jet");
    EXPECT_TRUE(trigger->hits.empty());
    EXPECT_TRUE(other->hits.empty());
    // The box is 0.2 thick around z = 3, so its near face is at 2.9; the limit allows 0.05 beyond
    // that.
    for (const Particle& p : jet->particles())
        EXPECT_LT(p.position.z, 2.95f);
}

} // namespace
