// render-check: opens a window, shows the RenderCheck scene for a few frames and writes the
// last one as PNG. The window tests run it under Xvfb and check the picture.
//
//   render-check --screenshot FILE [--width W] [--height H] [--frames N] [--assets DIR]
//                [--empty] [--demo] [--resize WxH] [--first-frame FILE] [--fps N] [--f11]
//                [--model Models/NAME [--animate CLIP]] [--shadow] [--no-caster-shadow]
//                [--render-scale S] [--ui-stripes]
// --empty draws nothing (no scene: a blank frame); --demo adds lights, particles, a line, a
// trail, a sprite, text labels and an outline on top of the scene, for looking at.
// --resize changes the window's size after the first frame, --first-frame asks for a
// screenshot of the first frame, --fps paces frames at N per second without vertical sync,
// --f11 presses F11 (full screen) after the first frame. --model shows that model alone on a
// plain background instead of the scene. --shadow shows a cube above a plane in the sun
// instead (--no-caster-shadow turns the cube's shadow casting off). --animate CLIP plays that
// clip of the --model on it. --render-scale fixes the 3D scene's render scale (0.5..1; the
// automatic one otherwise). --ui-stripes draws one-pixel white UI stripes over the frame
// (columns 20, 22, ... 58 from row 100 to 199), which stay sharp whatever the scene's scale.
#include "core/singletons/Register.h"
#include "engine/anim/Register.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Register.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/Window.h"
#include "engine/scene/Register.h"
#include "tests/engine/render/ModelViewScene.h"
#include "tests/engine/render/RenderCheckScene.h"
#include "tests/engine/render/RenderDemo.h"
#include "vehicles/car/Register.h"
#include "vehicles/guidance/Register.h"
#include "world/objectives/Register.h"

#include <CLI/CLI.hpp>

#include <SDL.h>
#include <algorithm>

#include <cstdio>

int main(int argc, char** argv) {
    std::string screenshot, assets = CC_SOURCE_DIR "/assets";
    int width = 540, height = 960, frames = 3;
    bool empty = false, demo = false, f11 = false, shadow = false, noCasterShadow = false;
    std::string resize, firstFrame, model, clip;
    int fps = 0;
    float renderScale = 0.0f;
    bool uiStripes = false;
    CLI::App app{"Shows the RenderCheck scene and writes a screenshot"};
    app.add_option("--screenshot", screenshot, "PNG file for the last frame")->required();
    app.add_option("--width", width)->check(CLI::Range(64, 4096));
    app.add_option("--height", height)->check(CLI::Range(64, 4096));
    app.add_option("--frames", frames)->check(CLI::Range(1, 100000));
    app.add_option("--assets", assets);
    app.add_flag("--empty", empty);
    app.add_flag("--demo", demo);
    app.add_option("--resize", resize);
    app.add_option("--first-frame", firstFrame);
    app.add_option("--fps", fps)->check(CLI::Range(1, 1000));
    app.add_flag("--f11", f11);
    app.add_option("--model", model);
    app.add_option("--animate", clip);
    app.add_flag("--shadow", shadow);
    app.add_flag("--no-caster-shadow", noCasterShadow);
    app.add_option("--render-scale", renderScale)->check(CLI::Range(0.5f, 1.0f));
    app.add_flag("--ui-stripes", uiStripes);
    CLI11_PARSE(app, argc, argv);

    using namespace engine;
    RegisterCoreTypes();
    RegisterSceneTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    // The scene holds the player car's template.
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterCarTypes();
    RegisterSingletonTypes();
    RegisterGuidanceTypes();
    RegisterObjectiveTypes();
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
    if (renderScale > 0.0f) RenderSettings::current().renderScale = renderScale;
    UiDrawList stripes;
    if (uiStripes) {
        for (int k = 0; k < 20; ++k) {
            float x = 20.0f + 2.0f * float(k);
            Color white = Color::white();
            stripes.Append({{{x, 100}, {0, 0}, white},
                            {{x + 1, 100}, {1, 0}, white},
                            {{x + 1, 200}, {1, 1}, white},
                            {{x, 200}, {0, 1}, white}},
                           {0, 1, 2, 0, 2, 3}, nullptr);
        }
        engine.AddHook(EnginePhase::Render, RenderOrder::UI, [&stripes] {
            if (RenderBackend* b = CurrentRenderBackend())
                b->DrawUi(stripes, Screen::width(), Screen::height());
        });
    }
    if (shadow) {
        RenderSettings::current().shadows = 1; // on even under the software rasteriser
        rendercheck::BuildShadowScene(!noCasterShadow);
    } else if (!model.empty()) {
        std::string error;
        if (!rendercheck::LoadModelView(model, error, clip)) {
            Debug::LogError("render-check: " + error);
            return 3;
        }
    } else if (!empty) {
        std::string error;
        if (!rendercheck::LoadScene(error)) {
            Debug::LogError("render-check: " + error);
            return 3;
        }
        if (demo) rendercheck::AddDemoObjects();
    }
    if (fps > 0) {
        QualitySettings::SetVSyncCount(0);
        Application::SetTargetFrameRate(fps);
    }
    if (!firstFrame.empty()) RequestScreenshot(firstFrame);
    // Present intervals from the third frame on: the first has no previous present, and the
    // second's starts at the first swap of the new window, which is slow (the window maps).
    float shortest = 0.0f, total = 0.0f;
    int intervals = 0;
    for (int i = 0; i < frames && !Application::quitRequested(); ++i) {
        engine.Step(1.0f / 60.0f);
        if (i > 1) {
            float dt = RenderFrameDeltaTime();
            shortest = intervals == 0 ? dt : std::min(shortest, dt);
            total += dt;
            ++intervals;
        }
        if (i == 0 && !resize.empty()) {
            int w = 0, h = 0;
            if (std::sscanf(resize.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
                Debug::LogError("render-check: --resize takes WxH, got " + resize);
                return 2;
            }
            RenderWindow()->SetSize(w, h);
        }
        if (i == 0 && f11) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_F11;
            e.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(RenderWindow()->nativeWindow()));
            SDL_PushEvent(&e);
        }
    }
    Debug::Log("render-check: screen " + std::to_string(Screen::width()) + "x" +
               std::to_string(Screen::height()) + (Screen::fullScreen() ? ", full screen" : "") +
               ", last frame interval " + std::to_string(RenderFrameDeltaTime()) + " s, shortest " +
               std::to_string(shortest) + " s, mean " +
               std::to_string(intervals ? total / float(intervals) : 0.0f) + " s");
    const RenderStats& st = RenderFrameStats();
    Debug::Log("render-check: " + std::to_string(st.drawCalls) + " draw calls, " +
               std::to_string(st.triangles) + " triangles, scene " + std::to_string(st.sceneMs) +
               " ms, render scale " + std::to_string(st.renderScale));
    engine.Shutdown();
    return 0;
}
