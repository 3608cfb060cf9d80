// Frame pacing benchmark: the game in a 540×960 window, as the executable starts it, held to
// two cores (the whole run, X server included, as `taskset -c 0,1` would), playing level 1 at
// the 60 frames a second its manager asks for (or the loading screen, a light frame: the second
// argument is the build index). One iteration is 10 s of frames; the figure is
// the share of present intervals between 15 and 18.5 ms ("in_window_pct", judged against
// 99 %), with the distribution (percentiles and buckets) printed and in the counters.
//
// Beside it, to tell the pacer from what surrounds it: the intervals between the swaps' calls
// (when the pacer released each frame), the swaps' own lengths (on a software display the swap
// waits for the X server, which shares the two cores, to take the frame), the frames' work
// before pacing (as --frame-stats records it) and the load average at the end of the run.
//
// The third argument fixes the 3D scene's render scale in per cent (0 = automatic, the game's
// setting: the scene comes down in steps while the frames' work stays over the slot).
//
// The first argument picks the pacing:
//   0 = what the game did before the absolute schedule: after each present, sleep until
//       0.97 × the refresh period has passed since the previous one (the engine itself
//       unpaced, the sleep done here)
//   1 = the engine's pacer with vertical sync (the game's setting; a virtual display does
//       not wait in the swap, so the pacer keeps the refresh rate)
//   2 = the engine's pacer with vertical sync off and a 60 fps frame-rate target
//
// Without a display it starts itself again under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
#include "bench/GameBench.h"
#include "bench/render/UnderXvfb.h"

#include "app/GameModules.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 600;

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    return sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * p))];
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double LoadAverage() {
    double load = -1.0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1.0;
        std::fclose(f);
    }
    return load;
}

// "name p50 .. p95 .. p99 .. max .." of a sorted sample, in ms.
void PrintSpread(const char* name, const std::vector<double>& v) {
    std::printf("  %-16s p50 %6.2f  p95 %6.2f  p99 %6.2f  max %6.2f ms\n", name, Percentile(v, 0.50),
                Percentile(v, 0.95), Percentile(v, 0.99), v.empty() ? 0.0 : v.back());
}

void BM_FramePacing(benchmark::State& state) {
    Debug::SetStderr(false);
    bench::RegisterGameTypesOnce();
    const int mode = int(state.range(0));
    const std::string dataDir = bench::BenchDataDir("cc-pacing-bench-");
    std::vector<double> intervals, work, releases, swaps, scales;
    {
        Engine engine(bench::GameConfig(dataDir, false));
        if (!bench::InstallGameWindow(engine, state)) return;
        if (!SceneManager::LoadSceneNow(int(state.range(1)))) {
            state.SkipWithError("the scene does not load");
            return;
        }
        // The 3D scene's render scale: automatic (the game's setting) or fixed.
        RenderSettings::current().renderScale = state.range(2) > 0 ? float(state.range(2)) / 100.0f : -1.0f;
        auto setPacing = [mode] {
            if (mode == 0) {
                QualitySettings::SetVSyncCount(0);
                Application::SetTargetFrameRate(-1);
            } else if (mode == 2) {
                QualitySettings::SetVSyncCount(0);
                Application::SetTargetFrameRate(60);
            } else {
                QualitySettings::SetVSyncCount(1);
            }
        };
        const double refresh = RenderWindow() ? double(RenderWindow()->refreshRate()) : 60.0;
        const auto oldSlot =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(0.97 / refresh));
        auto last = Clock::now();
        auto oldPace = [&] {
            std::this_thread::sleep_until(last + oldSlot);
            last = Clock::now();
        };
        // Shaders compiled, meshes uploaded, the level running.
        for (int i = 0; i < 120; ++i) {
            setPacing();
            engine.Step(1.0f / 60.0f);
            if (mode == 0) oldPace();
        }
        Window* window = RenderWindow();
        Clock::time_point lastRelease{};
        for (auto _ : state) {
            for (int i = 0; i < kFrames; ++i) {
                setPacing();
                auto t0 = Clock::now();
                engine.Step(i == 0 ? 1.0f / 60.0f : RenderFrameDeltaTime());
                if (window) {
                    if (i > 0) releases.push_back(Ms(window->lastSwapStart() - lastRelease));
                    lastRelease = window->lastSwapStart();
                    swaps.push_back(Ms(window->lastSwapEnd() - window->lastSwapStart()));
                }
                if (mode == 0) {
                    // The old pacer measured its interval after its sleep, so the present of
                    // the next frame is what the interval ends on.
                    work.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                    oldPace();
                } else if (const FrameSample* f = FrameStats::Last()) {
                    work.push_back(f->workMs);
                }
                if (const FrameSample* f = FrameStats::Last(); f && f->intervalMs >= 0.0 && i > 0)
                    intervals.push_back(f->intervalMs);
                scales.push_back(RenderFrameStats().renderScale);
            }
        }
        engine.Shutdown();
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);

    const double load = LoadAverage();
    for (auto* v : {&intervals, &work, &releases, &swaps, &scales})
        std::sort(v->begin(), v->end());
    auto shareOf = [](const std::vector<double>& v, double lo, double hi) {
        return 100.0 *
               double(std::count_if(v.begin(), v.end(), [&](double x) { return x >= lo && x < hi; })) /
               double(std::max<size_t>(1, v.size()));
    };
    auto share = [&](double lo, double hi) { return shareOf(intervals, lo, hi); };
    state.counters["in_window_pct"] = share(15.0, 18.5);
    state.counters["below_15_pct"] = share(0.0, 15.0);
    state.counters["above_18_5_pct"] = share(18.5, 1e9);
    state.counters["above_16_7_pct"] = share(1000.0 / 60.0, 1e9);
    state.counters["p50_ms"] = Percentile(intervals, 0.50);
    state.counters["p95_ms"] = Percentile(intervals, 0.95);
    state.counters["p99_ms"] = Percentile(intervals, 0.99);
    state.counters["max_ms"] = intervals.empty() ? 0.0 : intervals.back();
    state.counters["work_p50_ms"] = Percentile(work, 0.50);
    state.counters["work_p95_ms"] = Percentile(work, 0.95);
    state.counters["work_p99_ms"] = Percentile(work, 0.99);
    state.counters["release_in_window_pct"] = shareOf(releases, 15.0, 18.5);
    state.counters["release_p99_ms"] = Percentile(releases, 0.99);
    state.counters["swap_p99_ms"] = Percentile(swaps, 0.99);
    state.counters["load1"] = load;
    state.counters["scene_scale_p50"] = Percentile(scales, 0.50);
    state.counters["scene_scale_min"] = scales.empty() ? 1.0 : scales.front();
    std::printf(
        "pacing mode %d, scene %d: %zu intervals; ms  <15: %.1f%%  15-16: %.1f%%  16-16.7: %.1f%%  "
        "16.7-17.5: %.1f%%  "
        "17.5-18.5: %.1f%%  >=18.5: %.1f%%  (p50 %.2f, p95 %.2f, p99 %.2f, max %.2f; work p50 %.2f)\n",
        mode, int(state.range(1)), intervals.size(), share(0, 15), share(15, 16), share(16, 1000.0 / 60.0),
        share(1000.0 / 60.0, 17.5), share(17.5, 18.5), share(18.5, 1e9), Percentile(intervals, 0.5),
        Percentile(intervals, 0.95), Percentile(intervals, 0.99), intervals.empty() ? 0.0 : intervals.back(),
        Percentile(work, 0.5));
    const double slot = 1000.0 / 60.0;
    std::printf("  load average %.2f; work longer than the 60 fps slot: %.1f%%\n", load,
                100.0 * double(std::count_if(work.begin(), work.end(), [&](double w) { return w > slot; })) /
                    double(std::max<size_t>(1, work.size())));
    PrintSpread("present interval", intervals);
    PrintSpread("release interval", releases);
    std::printf("  releases within 15-18.5 ms: %.1f%%\n", shareOf(releases, 15.0, 18.5));
    PrintSpread("swap", swaps);
    PrintSpread("work", work);
    std::printf("  3D scene's render scale: p50 %.3f, lowest %.3f, highest %.3f\n", Percentile(scales, 0.5),
                scales.empty() ? 1.0 : scales.front(), scales.empty() ? 1.0 : scales.back());
}

BENCHMARK(BM_FramePacing)
    ->ArgsProduct({{0, 1, 2}, {1}, {0}})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Args({1, 1, 100})
    ->Args({1, 1, 50})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("CC_BENCH_UNDER_XVFB")) {
        // Two cores for everything, the virtual X server included.
        cpu_set_t cores;
        CPU_ZERO(&cores);
        CPU_SET(0, &cores);
        CPU_SET(1, &cores);
        if (sched_setaffinity(0, sizeof cores, &cores) != 0)
            std::perror("bench_frame_pacing: sched_setaffinity");
    }
    if (!bench::StartUnderXvfbIfNoDisplay(argc, argv)) {
        std::fprintf(stderr, "bench_frame_pacing: no display and xvfb-run cannot be started\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
