// Reloading the game scene headless, as every next level, retry and skip does:
//   BM_ReloadGameScene  the scene loaded again by build index (old objects destroyed, the new
//                       ones built, woken and started, the level template placed), measured
//                       through the first frame of the new scene. Goal: 50 ms or less.
//                       Argument 0 = warm (parsed files reused, goal 5 ms or less); 1 = cold
//                       (the resource cache emptied first, so every file is read and decoded
//                       again, as on the first load of a run).
#include "app/GameModules.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "game/levels/LevelManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace engine;

void BM_ReloadGameScene(benchmark::State& state) {
    const std::string data = (std::filesystem::temp_directory_path() / "cc-bench-reload").string();
    std::filesystem::create_directories(data);
    cockpit::RegisterAllTypes();
    EngineConfig config;
    config.headless = true;
    config.headlessStep = 1.0f / 60.0f;
    config.dataDir = data;
    config.assetRoots = {std::string(CC_SOURCE_DIR) + "/assets", std::string(CC_BUILD_ASSETS_DIR)};
    auto engine = std::make_unique<Engine>(config);
    cockpit::ModuleOptions options;
    options.headless = true;
    if (!cockpit::InstallModules(*engine, options)) {
        state.SkipWithError("modules did not install");
        return;
    }
    SaveData::Instance().Level = 0;
    SaveSystem::SaveProgress();
    if (!SceneManager::LoadSceneNow(1)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    engine->RunFrames(3);
    for (auto _ : state) {
        if (state.range(0)) Resources::ClearCache();
        SceneManager::LoadSceneNow(1);
        engine->RunFrames(1);
    }
    if (!LevelManager::Instance() || LevelManager::Instance()->levelName.empty())
        state.SkipWithError("the reloaded scene has no level");
    engine.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ReloadGameScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
