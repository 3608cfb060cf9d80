// Model loading benchmark: one iteration reads and converts every committed model
// (assets/models/*.glb) with the engine's glTF loader, as the game does the first time a
// template refers to each. Reports the total in milliseconds and the figures loaded.
#include "engine/core/Log.h"
#include "engine/render/Model.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace engine;

std::vector<std::string> ModelFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(CC_SOURCE_ASSETS "/models", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".glb") files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

void BM_LoadAllModels(benchmark::State& state) {
    Debug::SetStderr(false);
    const std::vector<std::string> files = ModelFiles();
    if (files.empty()) {
        state.SkipWithError("no models in " CC_SOURCE_ASSETS "/models");
        return;
    }
    size_t triangles = 0, nodes = 0;
    for (auto _ : state) {
        triangles = nodes = 0;
        for (const std::string& f : files) {
            std::string error;
            auto model = Model::Load(f, &error);
            if (!model) {
                state.SkipWithError(error.c_str());
                return;
            }
            triangles += size_t(model->TriangleCount());
            nodes += model->nodes.size();
            benchmark::DoNotOptimize(model);
        }
    }
    state.counters["models"] = double(files.size());
    state.counters["triangles"] = double(triangles);
    state.counters["nodes"] = double(nodes);
}

BENCHMARK(BM_LoadAllModels)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
