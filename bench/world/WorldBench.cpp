// World benchmarks, headless at 60 frames per second:
//   BM_WorldFrame/0  one frame of flat ground alone (the loop's own cost);
//   BM_WorldFrame/1  the same with the player's car driving (W and D held: a wide circle, so
//                    that it stays on the ground however many frames the measurement takes;
//                    driving straight it would leave the ground within a minute and fall):
//                    wheels on the ground, controller;
//   BM_WorldFrame/2  the same ground with 30 traffic cars on a loop through a light group's
//                    stop lines, and a train running its track.
// Traffic is cheap when /2 minus /0 is below /1 minus /0 (counter "us_per_frame").
//   BM_JunctionLevel/7  the junction level (Level_8) of the real game scene played by the
//                       autoplay bot until it completes; counter "realtime_factor" = simulated
//                       seconds per wall second. /0 is the first level, for comparison.
#include "app/Autoplay.h"
#include "app/GameModules.h"
#include "bench/GameBench.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "game/levels/LevelManager.h"
#include "world/traffic/LightChecker.h"
#include "world/traffic/TrafficCarManager.h"
#include "world/traffic/TrafficLightsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace engine;

SplinePath* Loop(float halfSize) {
    auto* path = GameObject::Create("Loop")->AddComponent<SplinePath>();
    path->type = SplineType::Linear;
    path->isClosed = true;
    float h = halfSize;
    path->SetPoints({SplinePoint({-h, 0.02f, -h}), SplinePoint({h, 0.02f, -h}), SplinePoint({h, 0.02f, h}),
                     SplinePoint({-h, 0.02f, h})});
    return path;
}

void BuildTraffic() {
    // 30 cars: three loops of 10 round a block, each passing a stop line of one light group.
    auto* lightsGo = GameObject::Create("Lights");
    lightsGo->SetActive(false);
    auto* lights = lightsGo->AddComponent<TrafficLightsManager>();
    lights->lightChangeTime = 4.0f;
    lights->trafficLights.resize(2);
    auto* spawnGo = GameObject::Create("Traffic");
    spawnGo->SetActive(false);
    auto* spawner = spawnGo->AddComponent<TrafficCarManager>();
    spawner->car = std::const_pointer_cast<Template>(Resources::Load("Traffic/TrafficCar"));
    for (int k = 0; k < 3; ++k) {
        float h = 60.0f + 15.0f * float(k);
        SplinePath* path = Loop(h);
        GameObject* line = GameObject::Create("StopLine");
        line->SetTag("TrafficSignal");
        line->transform()->SetPosition({0, 1, -h});
        auto* box = line->AddComponent<BoxCollider>();
        box->size = {1.5f, 2, 4};
        box->isTrigger = true;
        auto* checker = line->AddComponent<LightChecker>();
        checker->index = k % 2;
        lights->lightCheckers.emplace_back(checker);
        spawner->trafficCars.push_back({Ref<SplinePath>(path), 10});
    }
    lightsGo->SetActive(true);
    spawnGo->SetActive(true);
    // The train on its own straight track.
    auto* track = GameObject::Create("Track")->AddComponent<SplinePath>();
    track->type = SplineType::Linear;
    track->SetPoints({SplinePoint({-200, 0.14f, 200}), SplinePoint({200, 0.14f, 200})});
    GameObject* train = Instantiate(Resources::Load("World/Train"));
    if (auto* f = train ? train->GetComponent<SplineFollower>() : nullptr) f->SetSpline(track);
}

void BM_WorldFrame(benchmark::State& state) {
    Debug::SetStderr(false);
    bench::RegisterGameTypesOnce();
    Engine engine(bench::GameConfig(bench::BenchDataDir("cc-world-bench-"), true));
    cockpit::ModuleOptions modules;
    modules.headless = true;
    modules.audio = false;
    cockpit::InstallModules(engine, modules);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {1000, 1, 1000};
    const int variant = int(state.range(0));
    GameObject* car = nullptr;
    if (variant == 1) {
        car = Instantiate(Resources::Load("Vehicles/Car"), Vector3{0, 0.05f, -300}, Quaternion::identity());
        ScriptedInput::PressKey(KeyCode::W);
        ScriptedInput::PressKey(KeyCode::D);
    } else if (variant == 2) {
        BuildTraffic();
    }
    for (int i = 0; i < 60; ++i)
        engine.Step(1.0f / 60.0f);
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    state.counters["us_per_frame"] = us / double(std::max<int64_t>(1, int64_t(state.iterations())));
    if (variant == 1) {
        ScriptedInput::ReleaseKey(KeyCode::W);
        ScriptedInput::ReleaseKey(KeyCode::D);
        // A car that fell off the ground costs far less than one driving on it: that is not
        // the figure this case stands for.
        Vector3 p = car ? car->transform()->position() : Vector3{0, -1e9f, 0};
        if (!(p.y > -1.0f && std::abs(p.x) < 500.0f && std::abs(p.z) < 500.0f))
            state.SkipWithError("the car left the ground");
    }
}
BENCHMARK(BM_WorldFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_JunctionLevel(benchmark::State& state) {
    Debug::SetStderr(false);
    bench::RegisterGameTypesOnce();
    double simulated = 0.0, wall = 0.0;
    for (auto _ : state) {
        Engine engine(bench::GameConfig(bench::BenchDataDir("cc-junction-bench-"), true));
        cockpit::ModuleOptions modules;
        modules.headless = true;
        modules.audio = false;
        cockpit::InstallModules(engine, modules);
        cockpit::InstallAutoplay(engine);
        SaveData::Instance().Level = int(state.range(0));
        SaveSystem::SaveProgress();
        SceneManager::LoadSceneNow(1);
        engine.Step(1.0f / 60.0f);
        auto t0 = std::chrono::steady_clock::now();
        int frames = 0;
        LevelManager* manager = LevelManager::Instance();
        state.SetLabel(manager ? manager->levelName : "no level");
        while (frames < 60 * 120 && manager && !manager->levelCompleted) {
            engine.Step(1.0f / 60.0f);
            ++frames;
            manager = LevelManager::Instance();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += frames / 60.0;
        if (!manager || !manager->levelCompleted) state.SkipWithError("the bot did not complete the level");
        engine.Shutdown();
    }
    state.counters["realtime_factor"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["simulated_s"] = simulated / double(state.iterations());
}
// Position 7 is the junction (Level_8); position 0, the first straight park, is the game's
// baseline without traffic.
BENCHMARK(BM_JunctionLevel)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
