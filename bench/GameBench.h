// What the game's benchmarks share: the game's types registered once per process, a data
// folder of the benchmark's own, the engine configuration over the source and build assets,
// and the game's modules in a 540×960 window with sound off. The target defines
// CC_SOURCE_ASSETS and CC_BUILD_ASSETS.
#pragma once

#include "app/GameModules.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace bench {

inline void RegisterGameTypesOnce() {
    static bool done = false;
    if (!done) cockpit::RegisterAllTypes();
    done = true;
}

/// <temp>/<prefix><pid><suffix>, created.
inline std::string BenchDataDir(const std::string& prefix, const std::string& suffix = {}) {
    auto dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + suffix);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline engine::EngineConfig GameConfig(const std::string& dataDir, bool headless) {
    engine::EngineConfig config;
    config.headless = headless;
    config.dataDir = dataDir;
    config.assetRoots = {CC_SOURCE_ASSETS, CC_BUILD_ASSETS};
    return config;
}

/// Installs the game's modules in a 540×960 window without sound; false, with the benchmark
/// marked skipped, when no window could be opened.
inline bool InstallGameWindow(engine::Engine& engine, benchmark::State& state) {
    cockpit::ModuleOptions modules;
    modules.headless = false;
    modules.audio = false;
    modules.width = 540;
    modules.height = 960;
    if (!cockpit::InstallModules(engine, modules) || engine::RenderIsHeadless()) {
        state.SkipWithError("no window (see the log)");
        return false;
    }
    return true;
}

} // namespace bench
