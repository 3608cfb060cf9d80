// console-check: opens a window with the debug console over an empty scene, logs a few lines
// (the game's rich-text prefix, a warning, an error) and writes the last frame as PNG. The
// console window tests run it under Xvfb and look for the lines' colours.
//
//   console-check --screenshot FILE [--closed] [--toggle] [--frames N]
// --closed leaves the console closed; --toggle starts closed and presses the backquote key.
#include "engine/console/DebugConsole.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Register.h"
#include "engine/ui/UiSystem.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    std::string screenshot;
    int frames = 4;
    bool closed = false, toggle = false;
    CLI::App app{"Shows the debug console and writes a screenshot"};
    app.add_option("--screenshot", screenshot, "PNG file for the last frame")->required();
    app.add_option("--frames", frames)->check(CLI::Range(2, 100000));
    app.add_flag("--closed", closed);
    app.add_flag("--toggle", toggle);
    CLI11_PARSE(app, argc, argv);

    using namespace engine;
    RegisterCoreTypes();
    RegisterSceneTypes();
    RegisterInputTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterConsoleTypes();
    EngineConfig config;
    config.headless = false;
    Engine engine(config);
    InstallInput(engine, InputBackend::Sdl);
    RenderOptions ro;
    ro.headless = false;
    ro.screenshotPath = screenshot;
    ro.title = "console-check";
    if (!InstallRender(engine, ro)) return 2;
    InstallUi(engine);
    InstallConsole(engine, !closed && !toggle);
    if (!DebugConsole::isInstalled()) return 3;

    Debug::Log("<b><color=#22a7f0>Game Log : </color></b>Level 1 started");
    Debug::LogWarning("SDK~ rewarded video not ready");
    Debug::LogError("Levels/Level_7.json: /children/2/components/0/fields/mass: expected a number");
    if (toggle) {
        ScriptedInput::PressKey(KeyCode::BackQuote);
        engine.Step(1.0f / 60.0f);
        ScriptedInput::ReleaseKey(KeyCode::BackQuote);
    }
    for (int i = 0; i < frames && !Application::quitRequested(); ++i)
        engine.Step(1.0f / 60.0f);
    engine.Shutdown();
    return 0;
}
