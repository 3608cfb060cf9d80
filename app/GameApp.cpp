#include "app/GameApp.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Register.h"

#include <filesystem>

namespace cockpit {

static std::vector<std::string> AssetRoots(const AppOptions& o) {
    if (!o.assets.empty()) return {o.assets};
    // The source assets (designer data) first, then what the build generated.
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

    RegisterCoreTypes();

    EngineConfig config;
    config.headless = o.headless;
    config.headlessStep = o.dt;
    config.dataDir = o.dataDir;
    config.assetRoots = AssetRoots(o);
    Engine engine(config);
    Screen::SetSize(o.width, o.height);

    int frames = 0;
    while (!Application::quitRequested() && (o.frames == 0 || frames < o.frames)) {
        if (!o.headless) {
            // The window back end joins here; until then a windowed run steps like headless.
        }
        engine.Step(o.dt);
        ++frames;
        if (o.headless && o.frames == 0 && frames >= 60 * 60 * 10) break;
    }
    engine.Shutdown();
    Debug::OpenFile("");
    return 0;
}

} // namespace cockpit
