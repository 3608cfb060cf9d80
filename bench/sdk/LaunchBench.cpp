// Launch benchmark: one iteration is one start of the game as the executable starts it (every
// module but sound, a 540×960 window, a fresh data folder), from creating the engine to the
// end of the first frame in which the loading scene's bar was drawn (presented). Goal: 250 ms.
// Reports "first_bar_ms" (median of the iterations; the benchmark's own time is the same).
//
// The loading scene then waits on purpose: the bar follows the load to 0.8, settles toward
// 0.98 in 0.1 s steps and fills to 1 before the game scene is let in. That part is game time,
// not start-up cost, so it is measured apart after each launch, stepping 1/60 s frames:
// "to_load_s" (first bar frame until the load reached 0.8, game seconds), "settle_s" (from
// there until the game scene is active, game seconds) and "settle_cpu_ms" (wall time those
// frames took, which is what the player's device spends on them).
//
// Without a display it starts itself again under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
#include "bench/GameBench.h"
#include "bench/render/UnderXvfb.h"

#include "app/GameModules.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "sdk/NimbrilSdkManagerBase.h"
#include "services/ads/AdNetwork.h"
#include "services/analytics/LocalAnalytics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_LaunchToLoadingBar(benchmark::State& state) {
    Debug::SetStderr(false);
    bench::RegisterGameTypesOnce();
    std::vector<double> firstBar, toLoad, settle, settleCpu;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dataDir = bench::BenchDataDir("cc-launch-bench-", "-" + std::to_string(run++));
        services::AdNetwork::Reset();
        NimbrilSDK::NimbrilSdkManagerBase::ResetInstance();
        state.ResumeTiming();

        const auto t0 = Clock::now();
        Engine engine(bench::GameConfig(dataDir, false));
        if (!bench::InstallGameWindow(engine, state)) return;
        if (!SceneManager::LoadSceneNow(0)) {
            state.SkipWithError("the loading scene does not load");
            return;
        }
        GameObject* fillObject = GameObject::Find("Fill");
        Image* fill = fillObject ? fillObject->GetComponent<Image>() : nullptr;
        if (!fill) {
            state.SkipWithError("the loading scene has no bar (Fill)");
            return;
        }
        // Frames until one has drawn the bar.
        int frames = 0;
        do {
            engine.Step(1.0f / 60.0f);
        } while (fill->depth() < 0 && ++frames < 600);
        const auto t1 = Clock::now();
        if (fill->depth() < 0) {
            state.SkipWithError("the loading bar was never drawn");
            return;
        }
        firstBar.push_back(Ms(t0, t1));

        // The deliberate part, apart from the launch.
        state.PauseTiming();
        auto* sdk = NimbrilSDK::NimbrilSdkManagerBase::Instance();
        int loadFrame = -1, frame = 0;
        const auto s0 = Clock::now();
        for (; frame < 60 * 60 && SceneManager::GetActiveScene().buildIndex != 1; ++frame) {
            engine.Step(1.0f / 60.0f);
            if (loadFrame < 0 && sdk && sdk->LoadProgress() >= 0.8f) loadFrame = frame;
        }
        const auto s1 = Clock::now();
        if (SceneManager::GetActiveScene().buildIndex == 1 && loadFrame >= 0) {
            toLoad.push_back(double(loadFrame + 1) / 60.0);
            settle.push_back(double(frame - loadFrame - 1) / 60.0);
            settleCpu.push_back(Ms(s0, s1));
        }
        engine.Shutdown();
        services::LocalAnalytics::Close();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        state.ResumeTiming();
    }
    state.counters["first_bar_ms"] = Median(firstBar);
    state.counters["to_load_s"] = Median(toLoad);
    state.counters["settle_s"] = Median(settle);
    state.counters["settle_cpu_ms"] = Median(settleCpu);
}

BENCHMARK(BM_LaunchToLoadingBar)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (!bench::StartUnderXvfbIfNoDisplay(argc, argv)) {
        std::fprintf(stderr, "bench_launch: no display and xvfb-run cannot be started\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
