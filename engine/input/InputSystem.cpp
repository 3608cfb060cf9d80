/*
 * Joins input to an engine's frame loop. An install first undoes an earlier one, then clears the
 * shared input state and the script, opens the SDL device if that back end is chosen, and adds a
 * per-frame hook and a shutdown hook. The device, the hook ids and the back end live in the
 * engine's InputModule, which both hooks hold by reference.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PlatformModule.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

void InstallInput(Engine& engine, InputBackend backend) {
    InputModule& s = engine.Module<InputModule>();
    // Left in place, an old hook would feed events and the new hook's BeginFrame would then clear
    // their key edges in the same frame.
    for (int id : s.hooks)
        engine.RemoveHook(id);
    s.hooks.clear();
    if (s.sdl) s.sdl->Close();
    s.sdl.reset();
    s.backend = backend;
    // A second install starts from nothing held and no script.
    InputState::Get().Reset();
    ScriptedInput::Reset();

    if (backend == InputBackend::Sdl) {
        std::string error;
        // A device that is created but fails to open is kept; its Poll then returns at once.
        s.sdl = CreateSdlInputDevice(&error);
        if (!s.sdl)
            Debug::LogError("Input: " + error + "; only scripted input will reach the game");
        else if (!s.sdl->Open())
            Debug::LogWarning("Input: only scripted input will reach the game");
    }

    s.hooks.push_back(engine.AddHook(EnginePhase::PlatformEvents, 0, [&s] {
        InputState::Get().BeginFrame();
        if (s.sdl) s.sdl->Poll();
        ScriptedInput::RunFrame();
    }));
    s.hooks.push_back(engine.AddHook(EnginePhase::Shutdown, 0, [&s] {
        if (s.sdl) s.sdl->Close();
        InputState::Get().Reset();
        ScriptedInput::Reset();
    }));
}

std::unique_ptr<InputDevice> CreateSdlInputDevice(std::string* error) {
    // The factory is found by name at run time, so nothing here includes SDL. If the lookup gives
    // null, the result is an empty pointer.
    auto* create = PlatformFunction<InputDevice*()>(PlatformModule::Input, "cc_sdl_input_create", error);
    return std::unique_ptr<InputDevice>(create ? create() : nullptr);
}

InputBackend InstalledInputBackend() {
    auto* s = Engine::CurrentModule<InputModule>();
    return s ? s->backend : InputBackend::Scripted;
}

void RegisterInputTypes() {
    TypeRegistry::Instance().Enum<KeyCode>("KeyCode");
}

} // namespace engine
