// Renderer benchmark: a scene of 200 lit objects (boxes, spheres, cylinders on a ground
// plane), a sun, a point and a spot light, and a particle system holding about 200
// particles, no UI; one iteration is one whole frame (update, draw, copy to the window,
// swap). Reports the median frame time in milliseconds ("median_ms") besides the mean.
//
// Without a display it starts itself again under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1, so
// `make bench` measures Mesa's llvmpipe the way the window tests see it.
#include "bench/render/ProcessCpu.h"
#include "bench/render/UnderXvfb.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Register.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;

// Times whole engine frames of one fixed scene, in a real window and headless, through the shared
// RunFrames, to which the two benchmarks pass only a different flag. Each call of RunFrames
// creates its own engine, installs the renderer, builds the scene and steps it through a warm-up
// before the first measured frame. Wall times are collected per frame and reduced to a median
// after the loop, while CPU time is read once on each side of it. main settles the question of the
// display before the benchmark library sees the arguments.
void BuildScene() {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 9, -14});
    camGo->transform()->SetEulerAngles({28, 0, 0});
    camGo->AddComponent<Camera>();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    Light* s = sun->AddComponent<Light>();
    s->type = LightType::Directional;
    s->intensity = 0.9f;
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->SetPosition({-4, 2, 6});
    Light* p = lamp->AddComponent<Light>();
    p->type = LightType::Point;
    p->color = {1, 0.6f, 0.2f, 1};
    p->range = 10;
    p->intensity = 2;
    GameObject* spot = GameObject::Create("Spot");
    spot->transform()->SetPosition({4, 8, 10});
    spot->transform()->SetEulerAngles({90, 0, 0});
    Light* sp = spot->AddComponent<Light>();
    sp->type = LightType::Spot;
    sp->color = {0.3f, 0.6f, 1, 1};
    sp->range = 14;
    sp->spotAngle = 50;
    sp->intensity = 2;

    GameObject* ground = CreatePrimitive(PrimitiveType::Plane, "Ground");
    ground->transform()->SetLocalScale({6, 1, 6});
    ground->transform()->SetPosition({0, 0, 12});
    ground->GetComponent<MeshRenderer>()->material.color = {0.5f, 0.52f, 0.48f, 1};

    // 199 objects on a grid in front of the camera (with the ground: 200).
    const PrimitiveType kinds[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder};
    // Rows of 14: x runs from -9.1 to 9.1, centred on the camera, and z from 2 to 24.4. The last
    // object, i = 198, has gx = 2 and gz = 14, so the fifteenth row holds only three.
    for (int i = 0; i < 199; ++i) {
        int gx = i % 14, gz = i / 14;
        GameObject* go = CreatePrimitive(kinds[i % 3]);
        go->transform()->SetPosition({-9.1f + gx * 1.4f, 0.5f, 2 + gz * 1.6f});
        go->transform()->SetLocalScale({0.8f, i % 3 == 2 ? 0.4f : 0.8f, 0.8f});
        // The turn wraps below 90 degrees, for example i = 6 gives 102 % 90 = 12, so neighbours
        // show different faces to the lights.
        go->transform()->SetEulerAngles({0, float(i * 17 % 90), 0});
        // i % 7 and i % 2 both follow from the column i % 14, so a column has one colour
        // throughout while the shape changes along it. For i = 6, h is 6/7, which gives red 0.9
        // and green about 0.39.
        float h = float(i % 7) / 7.0f;
        go->GetComponent<MeshRenderer>()->material.color = {0.3f + 0.7f * h, 0.9f - 0.6f * h,
                                                            0.4f + 0.3f * (i % 2), 1};
    }

    GameObject* jet = GameObject::Create("Jet");
    jet->transform()->SetPosition({0, 1, 4});
    jet->transform()->SetEulerAngles({-60, 0, 0});
    ParticleSystem* ps = jet->AddComponent<ParticleSystem>();
    // 200 particles a second that live for one second settle at about 200 alive, which is also the
    // cap. Raising the rate or the lifetime alone would run into maxParticles and not add load.
    ps->emissionRate = 200;
    ps->startLifetime = 1;
    ps->maxParticles = 200;
    ps->startSpeed = 7;
    ps->startSize = 0.3f;
    ps->endSize = 1.5f;
    ps->gravityModifier = 1;
    ps->shapeAngle = 10;
    ps->shapeRadius = 0.1f;
    ps->startColor = {0.7f, 0.85f, 1, 0.7f};
    ps->endColor = {1, 1, 1, 0};
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
}

// The benchmark library may call this several times with growing iteration counts, so everything
// it needs is set up anew here and nothing carries over in local state.
void RunFrames(benchmark::State& state, bool headless) {
    Debug::SetStderr(false);
    RegisterCoreTypes();
    RegisterSceneTypes();
    RegisterRenderTypes();
    EngineConfig config;
    config.headless = headless;
    Engine engine(config);
    RenderOptions o;
    o.headless = headless;
    o.width = 540;
    o.height = 960;
    // Leaves before the scene is built and before the timing loop starts, so a missing window
    // gives an error entry and not a figure.
    if (!InstallRender(engine, o)) {
        state.SkipWithError("no window (see the log)");
        return;
    }
    // Unpaced: as many frames as the renderer can draw.
    QualitySettings::SetVSyncCount(0);
    Application::SetTargetFrameRate(-1);
    BuildScene();
    // One simulated second, unmeasured: it fills the particle system to its steady count and keeps
    // first-frame costs out of the samples.
    for (int i = 0; i < 60; ++i)
        engine.Step(1.0f / 60.0f);

    // Read after the warm-up, so that the CPU time of setup is not charged to the measured frames.
    double cpu0 = benchsupport::ProcessCpuMs();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The step is fixed, so the simulation advances equally per frame however fast the machine
        // draws.
        engine.Step(1.0f / 60.0f);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // The CPU total is read before the sort below, which therefore stays out of it. With several
    // busy threads the result can exceed the wall time: four threads at 5 ms each make 20 ms. The
    // empty case avoids a division by zero.
    double cpuPerFrame = ms.empty() ? 0.0 : (benchsupport::ProcessCpuMs() - cpu0) / double(ms.size());
    std::sort(ms.begin(), ms.end());
    state.counters["all_threads_cpu_ms"] = cpuPerFrame;
    const RenderStats& st = RenderFrameStats();
    // Takes the upper middle for an even count: of four sorted samples it picks index 2, the
    // third.
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["triangles"] = st.triangles;
    state.counters["particles"] = st.particles;
    engine.Shutdown();
}

void BM_WindowFrame(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_HeadlessFrame(benchmark::State& state) {
    RunFrames(state, true);
}

// At least two seconds of measuring, against one for the headless run below.
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

// The display check must come before Initialize, which removes the flags it understands from argv;
// the second run under xvfb-run needs the full list. When the restart fails, the program carries
// on so that the headless figure is still obtained.
int main(int argc, char** argv) {
    if (!bench::StartUnderXvfbIfNoDisplay(argc, argv, "-screen 0 1280x1024x24"))
        std::fprintf(stderr,
                     "bench_render: no display and xvfb-run cannot be started; measuring headless only\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
