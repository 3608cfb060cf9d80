// render-check: opens a window, shows the RenderCheck scene for a few frames and writes the
// last one as PNG. The window tests run it under Xvfb and check the picture.
//
//   render-check --screenshot FILE [--width W] [--height H] [--frames N] [--assets DIR]
//                [--empty] [--demo]
// --empty draws nothing (no scene: a blank frame); --demo adds lights, particles, a line, a
// trail, a sprite, text labels and an outline on top of the scene, for looking at.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/core/Register.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Register.h"
#include "tests/engine/render/RenderCheckScene.h"
#include "tests/engine/render/RenderDemo.h"
#include "vehicles/car/CarModule.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    std::string screenshot, assets = CC_SOURCE_DIR "/assets";
    int width = 540, height = 960, frames = 3;
    bool empty = false, demo = false;
    CLI::App app{"Shows the RenderCheck scene and writes a screenshot"};
    app.add_option("--screenshot", screenshot, "PNG file for the last frame")->required();
    app.add_option("--width", width)->check(CLI::Range(64, 4096));
    app.add_option("--height", height)->check(CLI::Range(64, 4096));
    app.add_option("--frames", frames)->check(CLI::Range(1, 100000));
    app.add_option("--assets", assets);
    app.add_flag("--empty", empty);
    app.add_flag("--demo", demo);
    CLI11_PARSE(app, argc, argv);

    using namespace engine;
    RegisterCoreTypes();
    RegisterSceneTypes();
    RegisterRenderTypes();
    // The scene holds the player car's template.
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterCarTypes();
    EngineConfig config;
    config.headless = false;
    config.assetRoots = {assets, CC_BUILD_ASSETS};
    Engine engine(config);
    RenderOptions ro;
    ro.headless = false;
    ro.width = width;
    ro.height = height;
    ro.screenshotPath = screenshot;
    ro.title = "render-check";
    if (!InstallRender(engine, ro)) return 2;
    if (!empty) {
        std::string error;
        if (!rendercheck::LoadScene(error)) {
            Debug::LogError("render-check: " + error);
            return 3;
        }
        if (demo) rendercheck::AddDemoObjects();
    }
    for (int i = 0; i < frames && !Application::quitRequested(); ++i) engine.Step(1.0f / 60.0f);
    const RenderStats& st = RenderFrameStats();
    Debug::Log("render-check: " + std::to_string(st.drawCalls) + " draw calls, " + std::to_string(st.triangles) +
               " triangles, scene " + std::to_string(st.sceneMs) + " ms");
    engine.Shutdown();
    return 0;
}
