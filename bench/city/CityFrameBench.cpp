// A headless frame at city scale: 2,000 static buildings (mesh, box collider, a roof child
// with its own mesh), 30 traffic cars as kinematic bodies carried along closed spline loops,
// the player's car as a dynamic body on four wheel colliders, and a four-carriage train as
// one kinematic body on its own loop, seen by one camera. One iteration is one whole engine
// frame at 60 fps (input, fixed physics steps, behaviours, renderer simulation and the draw
// list built for the null backend). Prints the mean frame time ("per_frame", target 0.8 ms).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/spline/Register.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

using namespace engine;

namespace {

constexpr int kBuildings = 2000;
constexpr int kCars = 30;
constexpr float kFrame = 1.0f / 60.0f;

GameObject* Box(const char* name, Transform* parent, Vector3 localPos, Vector3 size, bool collider) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPos);
    go->transform()->SetLocalScale(size);
    go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Cube);
    go->AddComponent<MeshRenderer>();
    if (collider) go->AddComponent<BoxCollider>();
    return go;
}

SplinePath* Loop(Vector3 center, float rx, float rz) {
    GameObject* go = GameObject::Create("Loop");
    auto* path = go->AddComponent<SplinePath>();
    path->isClosed = true;
    std::vector<SplinePoint> pts;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 6.2831853f / 8.0f;
        SplinePoint p;
        p.position = center + Vector3{rx * std::cos(a), 0.0f, rz * std::sin(a)};
        pts.push_back(p);
    }
    path->SetPoints(pts);
    return path;
}

void Follow(GameObject* go, SplinePath* path, float speed, double start) {
    auto* f = go->AddComponent<SplineFollower>();
    f->wrapMode = SplineWrapMode::Loop;
    f->followSpeed = speed;
    f->startPercent = start;
    f->SetSpline(path);
}

void BuildCity() {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {1200, 1, 1200};

    // Buildings on a 45 × 45 grid of 24 m blocks, each with a roof part.
    for (int i = 0; i < kBuildings / 2; ++i) {
        float x = float(i % 45 - 22) * 24.0f, z = float(i / 45 - 22) * 24.0f;
        float h = 6.0f + float(i % 7) * 3.0f;
        GameObject* b = Box("Building", nullptr, {x, h * 0.5f, z}, {12, h, 12}, true);
        Box("Roof", b->transform(), {0, 0.55f, 0}, {0.8f, 0.1f, 0.8f}, false);
    }

    SplinePath* ring = Loop({0, 0, 0}, 180.0f, 150.0f);
    for (int i = 0; i < kCars; ++i) {
        GameObject* car = GameObject::Create("Traffic");
        auto* rb = car->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        Box("Body", car->transform(), {0, 0.6f, 0}, {1.8f, 0.7f, 4.2f}, true);
        Box("Cabin", car->transform(), {0, 1.2f, -0.3f}, {1.6f, 0.5f, 2.2f}, true);
        for (int w = 0; w < 4; ++w)
            Box("Wheel", car->transform(), {w % 2 ? 0.8f : -0.8f, 0.34f, w < 2 ? 1.35f : -1.35f},
                {0.25f, 0.68f, 0.68f}, false);
        Follow(car, ring, 10.0f + float(i % 5), double(i) / kCars);
    }

    // The train: one kinematic body, four carriages.
    SplinePath* rail = Loop({0, 0, 0}, 260.0f, 240.0f);
    GameObject* train = GameObject::Create("Train");
    train->AddComponent<Rigidbody>()->isKinematic = true;
    for (int c = 0; c < 4; ++c)
        Box("Carriage", train->transform(), {0, 2.0f, -float(c) * 14.0f}, {3.0f, 3.5f, 13.0f}, true);
    Follow(train, rail, 15.0f, 0.0);

    // The player's car: a dynamic body driven on its wheels in a circle.
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition({0, 0.1f, 20});
    Box("Body", player->transform(), {0, 0.6f, 0}, {1.8f, 0.6f, 4.3f}, true);
    auto* rb = player->AddComponent<Rigidbody>();
    rb->mass = 1200.0f;
    rb->centerOfMass = {0, 0.35f, 0.05f};
    for (int w = 0; w < 4; ++w) {
        GameObject* go = GameObject::Create("Wheel", player->transform());
        go->transform()->SetLocalPosition({w % 2 ? 0.8f : -0.8f, 0.45f, w < 2 ? 1.35f : -1.35f});
        auto* wc = go->AddComponent<WheelCollider>();
        wc->radius = 0.34f;
        wc->suspensionDistance = 0.25f;
        wc->suspensionSpring.spring = 45000.0f;
        wc->suspensionSpring.damper = 4500.0f;
        wc->motorTorque = 200.0f;
        if (w < 2) wc->steerAngle = 12.0f;
        Box("Tyre", go->transform(), {}, {0.25f, 0.68f, 0.68f}, false);
    }

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 60, -120});
    cam->transform()->LookAt(Vector3{0, 0, 0});
    cam->AddComponent<Camera>()->farClipPlane = 400.0f;
}

void BM_CityFrame(benchmark::State& state) {
    Debug::SetStderr(false);
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterSplineTypes();
    EngineConfig config;
    config.headless = true;
    Engine engine(config);
    InstallInput(engine, InputBackend::Scripted);
    InstallPhysics(engine);
    RenderOptions render;
    render.headless = true;
    InstallRender(engine, render);
    BuildCity();
    for (int i = 0; i < 120; ++i)
        engine.Step(kFrame); // settle, get the traffic going
    for (auto _ : state)
        engine.Step(kFrame);
    state.counters["per_frame"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_CityFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_MAIN();
