// 30 cars on a ground box, driving in circles: the cost of one fixed step (0.02 s) of our
// physics world with our ray-cast WheelCollider, and of the same 30 cars on Bullet's own
// btRaycastVehicle (same chassis, mass, wheel layout, suspension and torque) in a bare
// Bullet world. Prints both per-step times and their ratio.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Times two copies of one workload. Each scene builds its ground and cars from the constants
// below, then steps itself until the cars have settled, so the benchmark loops time only further
// steps. After its loop each benchmark reports mean speed and ride height, which show whether the
// two simulations stayed comparable. RatioReporter picks the per-step times out of the finished
// runs into two globals, which main reads once all the runs are over.
constexpr int kCars = 30;
constexpr int kSteps = 1000;
constexpr float kDt = 0.02f;
// The shipped car's layout: wheelbase 2.7 m, track 1.6 m, radius 0.34 m, 0.25 m travel.
constexpr float kWheelX = 0.8f, kWheelZ = 1.35f, kMountY = 0.45f, kRadius = 0.34f, kTravel = 0.25f;
// Torque and spring values are per wheel; the steering angle is in degrees and is converted to
// radians for Bullet.
constexpr float kMass = 1200.0f, kSpring = 45000.0f, kDamper = 4500.0f, kTorque = 300.0f, kSteer = 15.0f;

// Lays the cars out in rows of six, 12 m apart, so both scenes start from the same grid: car 7 is
// in column 1 of row 1, at (12, 0.1, 12). The last car, 29, stands at (60, 0.1, 48), which keeps
// the whole grid well inside the ground box.
engine::Vector3 CarStart(int i) {
    return {float(i % 6) * 12.0f, 0.1f, float(i / 6) * 12.0f};
}

// ---- ours ----

struct OurScene {
    // Held by pointer because the engine must be created after the type registration in the
    // constructor body; a plain member would be built before it.
    std::unique_ptr<engine::Engine> engine;
    OurScene() {
        engine::RegisterCoreTypes();
        engine::RegisterPhysicsTypes();
        engine = std::make_unique<engine::Engine>();
        engine::InstallPhysics(*engine);
        auto* ground = engine::GameObject::Create("Ground");
        // The box is 1 m thick, so a centre at -0.5 puts its top face at y = 0.
        ground->transform()->SetPosition({30, -0.5f, 30});
        ground->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
        for (int i = 0; i < kCars; ++i) {
            auto* car = engine::GameObject::Create("Car");
            car->transform()->SetPosition(CarStart(i));
            auto* body = engine::GameObject::Create("Body", car->transform());
            body->transform()->SetLocalPosition({0, 0.6f, 0});
            body->AddComponent<engine::BoxCollider>()->size = {1.8f, 0.6f, 4.3f};
            auto* cabin = engine::GameObject::Create("Cabin", car->transform());
            cabin->transform()->SetLocalPosition({0, 1.15f, -0.35f});
            cabin->AddComponent<engine::BoxCollider>()->size = {1.6f, 0.5f, 2.2f};
            auto* rb = car->AddComponent<engine::Rigidbody>();
            rb->mass = kMass;
            // The Bullet scene uses the same point as the origin of its bodies; change both
            // together, or the cars will no longer match.
            rb->centerOfMass = {0, 0.35f, 0.05f};
            for (int w = 0; w < 4; ++w) {
                auto* go = engine::GameObject::Create("Wheel", car->transform());
                // Odd wheels sit at positive x and even ones at negative x; wheels 0 and 1 are the
                // front pair. The Bullet scene numbers its wheels the same way.
                go->transform()->SetLocalPosition(
                    {w % 2 ? kWheelX : -kWheelX, kMountY, w < 2 ? kWheelZ : -kWheelZ});
                auto* wc = go->AddComponent<engine::WheelCollider>();
                wc->radius = kRadius;
                wc->suspensionDistance = kTravel;
                wc->suspensionSpring.spring = kSpring;
                wc->suspensionSpring.damper = kDamper;
                wc->motorTorque = kTorque;
                // All four wheels are driven, but only the front pair steers.
                if (w < 2) wc->steerAngle = kSteer;
            }
        }
        // 50 steps of 0.02 s are one simulated second, spent here so that the drop onto the wheels
        // stays out of the timing.
        for (int i = 0; i < 50; ++i)
            Step(); // settle and get going
    }
    void Step() { engine->Step(kDt); }
};

// ---- Bullet's raycast vehicle ----

// Bullet's default raycaster would meet the chassis itself (the mounts sit inside the body
// box); like our wheels, this one skips its own chassis.
struct ChassisIgnoringRaycaster : btVehicleRaycaster {
    btDynamicsWorld* world;
    const btCollisionObject* chassis;
    ChassisIgnoringRaycaster(btDynamicsWorld* w, const btCollisionObject* c) : world(w), chassis(c) {}
    // Finds the closest hit between the two points and fills the result only when it is a rigid
    // body with contact response; null tells the vehicle that the wheel is off the ground. The hit
    // fraction runs from 0 at the start of the ray to 1 at its end.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
                : ClosestRayResultCallback(a, b), self(s) {}
            // The chassis is rejected before the hit test, so a ray starting inside it goes on to
            // the ground below. The base class still applies the collision group and mask filter.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
            }
        } cb(from, to, chassis);
        world->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
        if (!body || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }
};

// Member order matters: members are destroyed in reverse, so vehicles go before the raycasters and
// bodies they point to, bodies before their shapes, and the world before the solver, broadphase
// and dispatcher it uses.
struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet boxes take half extents, so these three shapes are half the sizes given to the
    // colliders in OurScene.
    btBoxShape groundShape{btVector3(200, 0.5f, 200)};
    // A static rigid body: the vehicle's friction needs a body under each wheel.
    btRigidBody ground{0, nullptr, &groundShape};
    btBoxShape bodyShape{btVector3(0.9f, 0.3f, 2.15f)};
    btBoxShape cabinShape{btVector3(0.8f, 0.25f, 1.1f)};
    std::vector<std::unique_ptr<btCompoundShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btVehicleRaycaster>> raycasters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    BulletScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(30, -0.5f, 30)));
        world.addRigidBody(&ground);
        // A Bullet body's origin is its centre of mass, so shapes and wheel mounts are shifted by
        // -com and the start position by +com. The body box, at height 0.6 in the car, lands at
        // 0.25 in the chassis frame.
        const btVector3 com(0, 0.35f, 0.05f);
        for (int i = 0; i < kCars; ++i) {
            auto shape = std::make_unique<btCompoundShape>(false);
            shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, 0) - com),
                                 &bodyShape);
            shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.15f, -0.35f) - com),
                                 &cabinShape);
            btVector3 inertia;
            shape->calculateLocalInertia(kMass, inertia);
            engine::Vector3 p = CarStart(i);
            btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform =
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z) + com);
            auto body = std::make_unique<btRigidBody>(info);
            // Keeps Bullet from putting a slow car to sleep, which would take its cost out of the
            // measured step.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());

            btRaycastVehicle::btVehicleTuning tuning;
            // The same spring per wheel: Bullet's stiffness is per unit of chassis mass.
            tuning.m_suspensionStiffness = kSpring / kMass;
            // Damping is per unit of chassis mass too: 4500 / 1200 = 3.75. Our wheels have a
            // single damper value, so compression and rebound get the same figure.
            tuning.m_suspensionDamping = kDamper / kMass;
            tuning.m_suspensionCompression = kDamper / kMass;
            // Bullet wants this in centimetres: 0.25 m becomes 25.
            tuning.m_maxSuspensionTravelCm = kTravel * 100;
            tuning.m_frictionSlip = 1.0f;
            auto raycaster = std::make_unique<ChassisIgnoringRaycaster>(&world, body.get());
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
            // Axis indices for right, up and forward: x, y and z.
            vehicle->setCoordinateSystem(0, 1, 2);
            for (int w = 0; w < 4; ++w) {
                btVector3 mount(w % 2 ? kWheelX : -kWheelX, kMountY, w < 2 ? kWheelZ : -kWheelZ);
                // The mount is relative to the centre of mass, so its height becomes 0.45 - 0.35 =
                // 0.10. The suspension points down, and its rest length is the full travel.
                vehicle->addWheel(mount - com, btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kRadius,
                                  tuning, w < 2);
            }
            for (int w = 0; w < 4; ++w) {
                // Bullet's engine force is a force at the contact; ours is a torque on the wheel.
                vehicle->applyEngineForce(kTorque / kRadius, w);
                if (w < 2) vehicle->setSteeringValue(kSteer * SIMD_PI / 180.0f, w);
            }
            world.addAction(vehicle.get());
            // Moving the owners into the vectors leaves the objects where they are, so the raw
            // pointers held by the world, the vehicle and the raycaster stay valid.
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
            raycasters.push_back(std::move(raycaster));
            vehicles.push_back(std::move(vehicle));
        }
        for (int i = 0; i < 50; ++i)
            Step();
    }
    // The world is destroyed after the vehicles, bodies and ground, so they are unregistered
    // first; otherwise its own cleanup would touch destroyed objects.
    ~BulletScene() {
        for (auto& v : vehicles)
            world.removeAction(v.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        world.removeRigidBody(&ground);
    }
    // Zero substeps makes Bullet advance by exactly the time passed in, as one step, with no
    // accumulator or interpolation.
    void Step() { world.stepSimulation(kDt, 0, kDt); }
};

// Time per step in microseconds; 0 means that the benchmark has not reported.
double g_ours = 0, g_bullet = 0;

void BM_OurWheelColliders(benchmark::State& state) {
    OurScene scene;
    for (auto _ : state)
        scene.Step();
    // Both scenes must be doing the same work: cars upright on their wheels, driving.
    float speed = 0, height = 0;
    for (engine::Rigidbody* rb : engine::GameObject::FindObjectsOfType<engine::Rigidbody>()) {
        speed += rb->velocity().magnitude() / kCars;
        height += rb->transform()->position().y / kCars;
    }
    state.counters["speed_mps"] = speed;
    state.counters["height_m"] = height;
}
// A fixed iteration count makes both benchmarks cover the same 20 simulated seconds, instead of
// letting the library choose a length for each.
BENCHMARK(BM_OurWheelColliders)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void BM_BulletRaycastVehicle(benchmark::State& state) {
    BulletScene scene;
    for (auto _ : state)
        scene.Step();
    float speed = 0, height = 0;
    for (auto& b : scene.bodies) {
        speed += float(b->getLinearVelocity().length()) / kCars;
        // The body position is the centre of mass; taking off its 0.35 m offset gives the car's
        // origin, comparable with our figure while the car is upright.
        height += float(b->getCenterOfMassPosition().y() - 0.35f) / kCars;
    }
    state.counters["speed_mps"] = speed;
    state.counters["height_m"] = height;
}
BENCHMARK(BM_BulletRaycastVehicle)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per step so that main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Sorts runs by name: one containing "Our" sets our time, and any other counts as Bullet's, so
    // a third benchmark would overwrite that figure. The base class still prints the usual table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            double perStep = r.GetAdjustedRealTime(); // in the run's unit (µs)
            if (r.benchmark_name().find("Our") != std::string::npos)
                g_ours = perStep;
            else
                g_bullet = perStep;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// The ratio needs both times, so a filter that leaves out one benchmark also leaves out the last
// line and avoids dividing by zero.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_ours > 0 && g_bullet > 0)
        std::printf("%d cars, one fixed step: ours %.1f us, btRaycastVehicle %.1f us, ratio %.2f\n", kCars,
                    g_ours, g_bullet, g_ours / g_bullet);
    return 0;
}
