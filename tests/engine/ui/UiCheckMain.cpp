// ui-check: opens a window, shows the UiCheck screen for a few frames and writes the last one
// as PNG. The UI window tests run it under Xvfb and check the picture.
//
//   ui-check --screenshot FILE [--width W] [--height H] [--frames N] [--assets DIR] [--empty]
// --empty shows nothing (a blank frame).
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Register.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiCheckScene.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    std::string screenshot, assets = CC_SOURCE_DIR "/assets";
    int width = 540, height = 960, frames = 3;
    bool empty = false;
    CLI::App app{"Shows the UiCheck screen and writes a screenshot"};
    app.add_option("--screenshot", screenshot, "PNG file for the last frame")->required();
    app.add_option("--width", width)->check(CLI::Range(64, 4096));
    app.add_option("--height", height)->check(CLI::Range(64, 4096));
    app.add_option("--frames", frames)->check(CLI::Range(1, 100000));
    app.add_option("--assets", assets);
    app.add_flag("--empty", empty);
    CLI11_PARSE(app, argc, argv);

    using namespace engine;
    RegisterCoreTypes();
    RegisterSceneTypes();
    RegisterInputTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    EngineConfig config;
    config.headless = false;
    config.assetRoots = {assets, CC_BUILD_ASSETS};
    Engine engine(config);
    InstallInput(engine, InputBackend::Sdl);
    RenderOptions ro;
    ro.headless = false;
    ro.width = width;
    ro.height = height;
    ro.screenshotPath = screenshot;
    ro.title = "ui-check";
    if (!InstallRender(engine, ro)) return 2;
    InstallUi(engine);
    if (!empty) {
        std::string error;
        if (!uicheck::LoadUiCheck(error)) {
            Debug::LogError("ui-check: " + error);
            return 3;
        }
    }
    for (int i = 0; i < frames && !Application::quitRequested(); ++i)
        engine.Step(1.0f / 60.0f);
    engine.Shutdown();
    return 0;
}
