// Truck benchmarks, headless at 60 frames per second over flat ground, the vehicle driving on
// the keyboard (W held); each iteration is one engine frame (its physics steps, wheels, the
// controllers, particles and tweens):
//   BM_CarFrame             the shipped car alone, for reference;
//   BM_CraneCarryingFrame   the crane truck carrying a wreck on its jaw (the crane's aiming,
//                           turning and jaw ray run every frame);
//   BM_FireTruckWaterFrame  the fire truck standing with its water jet flowing onto a fire
//                           against a wall (every water particle's move is a ray cast).
#include "app/GameModules.h"
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/crane/CraneController.h"
#include "vehicles/fire/FireBrigaeController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace engine;

enum class Kind { Car, CraneCarrying, FireTruckWater };

struct Fixture {
    explicit Fixture(Kind kind) {
        Debug::SetStderr(false);
        cockpit::RegisterAllTypes();
        EngineConfig config;
        config.headless = true;
        config.headlessStep = 1.0f / 60.0f;
        config.assetRoots = {std::string(CC_SOURCE_DIR) + "/assets", std::string(CC_BUILD_ASSETS)};
        engine = std::make_unique<Engine>(config);
        cockpit::ModuleOptions options;
        options.headless = true;
        options.audio = false;
        cockpit::InstallModules(*engine, options);

        auto* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {4000, 1, 4000};
        const char* name = kind == Kind::Car             ? "Vehicles/Car"
                           : kind == Kind::CraneCarrying ? "Vehicles/CraneTruck"
                                                         : "Vehicles/FireTruck";
        GameObject* go = Instantiate(Resources::Load(name));
        go->transform()->SetPosition({0, 0.1f, 0});
        auto* car = go->GetComponent<CorvaneCarController>();
        car->useTouchControls = false;
        engine->RunFrames(2);
        if (kind == Kind::CraneCarrying) {
            auto* crane = go->GetComponent<CraneController>();
            GameObject* wreck = Instantiate(Resources::Load("Wreck"));
            if (auto* box = wreck->GetComponent<Collider>()) Object::DestroyImmediate(box);
            wreck->transform()->SetParent(crane->jawVehiclePos.get(), false);
        }
        if (kind == Kind::FireTruckWater) {
            auto* wall = GameObject::Create("Wall");
            wall->transform()->SetPosition({0, 3, 18});
            wall->AddComponent<BoxCollider>()->size = {20, 6, 1};
            GameObject* fire = Instantiate(Resources::Load("Fire"));
            fire->transform()->SetPosition({0, 2.5f, 16.5f});
            auto* truck = go->GetComponent<FireBrigaeController>();
            truck->waterParticle->Play();
        } else {
            ScriptedInput::PressKey(KeyCode::W);
        }
        engine->RunFrames(120); // under way (the jet at full flow)
    }
    ~Fixture() {
        engine.reset();
        Debug::SetStderr(true);
    }
    std::unique_ptr<Engine> engine;
};

void RunFrames(benchmark::State& state, Kind kind) {
    Fixture f(kind);
    for (auto _ : state)
        f.engine->RunFrames(1);
}

void BM_CarFrame(benchmark::State& state) {
    RunFrames(state, Kind::Car);
}
void BM_CraneCarryingFrame(benchmark::State& state) {
    RunFrames(state, Kind::CraneCarrying);
}
void BM_FireTruckWaterFrame(benchmark::State& state) {
    RunFrames(state, Kind::FireTruckWater);
}

BENCHMARK(BM_CarFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CraneCarryingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FireTruckWaterFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
