#include "app/GameApp.h"

#include "app/Autoplay.h"
#include "app/GameModules.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

#include <chrono>
#include <cstdio>

namespace cockpit {

static std::vector<std::string> AssetRoots(const AppOptions& o) {
    if (!o.assets.empty()) return {o.assets};
    // The designer data in the source tree first, then what the build generated (sounds, sprites).
    return {CC_SOURCE_ASSETS, CC_BUILD_ASSETS};
}

static engine::LogType ParseLevel(const std::string& s) {
    if (s == "warning") return engine::LogType::Warning;
    if (s == "error") return engine::LogType::Error;
    return engine::LogType::Info;
}

int RunGame(const AppOptions& o) {
    using namespace engine;
    Debug::SetMinimumLevel(ParseLevel(o.logLevel));
    if (!FileUtil::CreateDirectories(o.dataDir)) {
        std::fprintf(stderr, "cockpit-city: cannot create the data folder %s\n", o.dataDir.c_str());
        return 1;
    }
    if (!Debug::OpenFile(FileUtil::Join(o.dataDir, "Player.log")))
        Debug::LogWarning("Cannot open Player.log in " + o.dataDir);

    RegisterAllTypes();

    EngineConfig config;
    config.headless = o.headless;
    config.headlessStep = o.dt;
    config.dataDir = o.dataDir;
    config.assetRoots = AssetRoots(o);
    Engine engine(config);

    ModuleOptions modules;
    modules.headless = o.headless;
    modules.audio = !o.noAudio;
    modules.width = o.width;
    modules.height = o.height;
    modules.screenshotPath = o.screenshot;
    if (!InstallModules(engine, modules)) {
        std::fprintf(stderr,
                     "cockpit-city: cannot open a window (see the log); --headless runs without one\n");
        return 1;
    }

    if (o.autoplay) InstallAutoplay(engine);

    if (o.scene >= SceneManager::sceneCountInBuildSettings()) {
        std::fprintf(stderr, "cockpit-city: --scene %d: the build list has %d scenes\n", o.scene,
                     SceneManager::sceneCountInBuildSettings());
        return 2;
    }
    if (!SceneManager::LoadSceneNow(o.scene)) {
        std::fprintf(stderr, "cockpit-city: cannot load scene %d (see the log)\n", o.scene);
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frames = 0;
    while (!Application::quitRequested() && (o.frames == 0 || frames < o.frames)) {
        float dt = o.dt;
        if (!o.headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (frames == 0 || dt <= 0.0f) dt = o.dt;
        }
        engine.Step(dt);
        ++frames;
    }
    engine.Shutdown();
    Debug::OpenFile("");
    return 0;
}

} // namespace cockpit
