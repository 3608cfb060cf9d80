/*
 * Assembles the engine for the game: one function registers the types, the other joins the
 * subsystems to an engine instance. RunGame and RunTool register first, then construct the engine,
 * then install the modules, and only then load a scene or instantiate a template. The options
 * choose between real and stand-alone backends for input, sound and rendering.
 */
#include "app/GameModules.h"

#include "engine/anim/Register.h"
#include "engine/audio/Audio.h"
#include "engine/console/DebugConsole.h"
#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/spline/Register.h"
#include "engine/tween/Register.h"
#include "engine/ui/UiSystem.h"
#include "engine/vcam/Register.h"
#include "game/GameTypes.h"

namespace cockpit {

void RegisterAllTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterSceneTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterInputTypes();
    engine::RegisterAudioTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    engine::RegisterConsoleTypes();
    engine::RegisterTweenTypes();
    engine::RegisterSplineTypes();
    engine::RegisterAnimTypes();
    engine::RegisterVirtualCameraTypes();
    RegisterGameTypes();
}

bool InstallModules(engine::Engine& e, const ModuleOptions& o) {
    using namespace engine;
    InstallInput(e, o.headless ? InputBackend::Scripted : InputBackend::Sdl);
    InstallSceneSystem(e);
    InstallPhysics(e);
    InstallTweens(e);
    InstallVirtualCameras(e);
    // The condition groups as (headless or no audio), so a headless run gets the Null backend even
    // when audio is true.
    InstallAudio(e, o.headless || !o.audio ? AudioBackend::Null : AudioBackend::OpenAL);
    RenderOptions render;
    render.headless = o.headless;
    render.width = o.width;
    render.height = o.height;
    render.screenshotPath = o.screenshotPath;
    render.headlessCollect = o.headlessRenderFigures;
    // A window that fails to open does not stop the installation here; the UI still joins, and the
    // failure reaches the caller through the return value.
    bool windowOk = InstallRender(e, render);
    InstallUi(e);
    // The debug console exists in windowed runs only; the backquote key opens it.
    if (!o.headless && windowOk) InstallConsole(e, false);
    // A headless run succeeds whatever InstallRender returned, as it needs no window.
    return o.headless || windowOk;
}

} // namespace cockpit
