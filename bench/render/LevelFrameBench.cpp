// Level frame benchmark: the game started the way the executable starts it (every module,
// a 540×960 window, no sound), the first scene loaded (the loading scene goes on to level
// 1), frame pacing off; after a warm-up, one iteration is one whole frame (input, physics,
// game logic, the 3D scene with its shadow map, the UI, present). Reports the median and the
// 95th percentile frame time in milliseconds ("median_ms", "p95_ms").
//
// The first argument picks the look: 0 = no shadows and no anti-aliasing (the renderer as it was
// before either), 1 = the sun's shadows (the game's default here: automatic anti-aliasing is
// off on a software rasteriser), 2 = shadows and 4× MSAA (the default on a GPU).
//
// Without a display it starts itself again under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1, so
// `make bench` measures Mesa's llvmpipe the way the window tests see it.
#include "app/GameModules.h"
#include "bench/GameBench.h"
#include "bench/render/ProcessCpu.h"
#include "bench/render/UnderXvfb.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;

void BM_LevelFrame(benchmark::State& state) {
    Debug::SetStderr(false);
    bench::RegisterGameTypesOnce();
    const std::string dataDir = bench::BenchDataDir("cc-level-bench-");
    {
        Engine engine(bench::GameConfig(dataDir, false));
        if (!bench::InstallGameWindow(engine, state)) return;
        if (!SceneManager::LoadSceneNow(0)) {
            state.SkipWithError("the first scene does not load");
            return;
        }
        RenderSettings& rs = RenderSettings::current();
        const int look = int(state.range(0));
        // Into the level, and past its first frames (shaders compiled, meshes uploaded).
        // Unpaced frames have no slot, so the automatic render scale stays at full size; the
        // second argument fixes it (per cent) to see what a reduced scene costs.
        rs.renderScale = state.range(1) > 0 ? float(state.range(1)) / 100.0f : -1.0f;
        for (int i = 0; i < 120; ++i) {
            rs.shadows = look >= 1 ? 1 : 0;
            rs.antiAliasing = look >= 2 ? 4 : 0;
            engine.Step(1.0f / 60.0f);
        }
        double cpu0 = benchsupport::ProcessCpuMs();
        std::vector<double> ms;
        for (auto _ : state) {
            // Unpaced: the game's manager asks for 60 frames a second and vertical sync when
            // it starts.
            QualitySettings::SetVSyncCount(0);
            Application::SetTargetFrameRate(-1);
            auto t0 = std::chrono::steady_clock::now();
            engine.Step(1.0f / 60.0f);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        double cpuPerFrame = ms.empty() ? 0.0 : (benchsupport::ProcessCpuMs() - cpu0) / double(ms.size());
        std::sort(ms.begin(), ms.end());
        state.counters["all_threads_cpu_ms"] = cpuPerFrame;
        const RenderStats& st = RenderFrameStats();
        state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
        state.counters["p95_ms"] = ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        state.counters["draw_calls"] = st.drawCalls;
        state.counters["triangles"] = st.triangles;
        state.counters["shadow_casters"] = st.shadowCasters;
        state.counters["scene_cpu_ms"] = st.sceneMs;
        state.counters["render_scale"] = st.renderScale;
        engine.Shutdown();
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

BENCHMARK(BM_LevelFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 50})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    if (!bench::StartUnderXvfbIfNoDisplay(argc, argv)) {
        std::fprintf(stderr, "bench_level_frame: no display and xvfb-run cannot be started\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
