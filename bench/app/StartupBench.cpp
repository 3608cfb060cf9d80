// Start-up of cockpit-city, measured from outside as a fresh process each iteration:
//   BM_StartToFirstHeadlessFrame  `--headless --frames 1` on the default first scene: process
//                                 start, dynamic loading, registration, the scene loaded, one
//                                 frame, shutdown. Goal: 10 ms or less ("ms").
//   BM_HeadlessLevel11s           the game scene driven by the bot for 11 s of game time
//                                 (660 frames of 1/60 s), start-up included; "x_real_time" is
//                                 11 s over the wall time. Goal: 400 or more.
// COCKPIT_CITY_BIN in the environment measures another build of the executable (a baseline).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string Binary() {
    const char* b = std::getenv("COCKPIT_CITY_BIN");
    return b && *b ? b : COCKPIT_CITY_BIN;
}

// Runs the game with args (output discarded); the wall time in seconds, or a negative value
// when it did not exit with status 0.
double Run(const std::vector<std::string>& args) {
    std::vector<std::string> all = {Binary()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (spawned != 0) return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

struct DataDir {
    std::string path =
        (std::filesystem::temp_directory_path() / ("cc-startup-bench-" + std::to_string(::getpid())))
            .string();
    DataDir() { std::filesystem::create_directories(path); }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void Measure(benchmark::State& state, const std::vector<std::string>& args, double gameSeconds) {
    DataDir data;
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--data-dir", data.path});
    // The first run writes the save file and warms the file cache.
    if (Run(all) < 0.0) {
        state.SkipWithError("the game did not run (try it by hand)");
        return;
    }
    double total = 0.0;
    for (auto _ : state) {
        double s = Run(all);
        if (s < 0.0) {
            state.SkipWithError("the game failed");
            return;
        }
        state.SetIterationTime(s);
        total += s;
    }
    const double mean = total / double(state.iterations());
    state.counters["ms"] = mean * 1e3;
    if (gameSeconds > 0.0) state.counters["x_real_time"] = gameSeconds / mean;
}

void BM_StartToFirstHeadlessFrame(benchmark::State& state) {
    Measure(state, {"--headless", "--frames", "1", "--no-audio"}, 0.0);
}
BENCHMARK(BM_StartToFirstHeadlessFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HeadlessLevel11s(benchmark::State& state) {
    Measure(state, {"--headless", "--scene", "1", "--autoplay", "--frames", "660", "--no-audio"}, 11.0);
}
BENCHMARK(BM_HeadlessLevel11s)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
