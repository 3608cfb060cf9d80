#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputBackend.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Installation {
    Engine* engine = nullptr;
    InputBackend backend = InputBackend::Scripted;
    std::unique_ptr<SdlInputBackend> sdl;
    std::vector<int> hooks;
};

Installation g_input;

void Uninstall() {
    if (g_input.engine) {
        for (int id : g_input.hooks)
            g_input.engine->RemoveHook(id);
    }
    if (g_input.sdl) g_input.sdl->Close();
    g_input = Installation{};
}

} // namespace

void InstallInput(Engine& engine, InputBackend backend) {
    if (g_input.engine == &engine) Uninstall();
    g_input = Installation{};
    g_input.engine = &engine;
    g_input.backend = backend;

    InputState::Get().Reset();
    ScriptedInput::Reset();

    if (backend == InputBackend::Sdl) {
        g_input.sdl = std::make_unique<SdlInputBackend>();
        if (!g_input.sdl->Open()) Debug::LogWarning("Input: only scripted input will reach the game");
    }

    g_input.hooks.push_back(engine.AddHook(EnginePhase::PlatformEvents, 0, [] {
        InputState::Get().BeginFrame();
        if (g_input.sdl) g_input.sdl->Poll();
        ScriptedInput::RunFrame();
    }));
    g_input.hooks.push_back(engine.AddHook(EnginePhase::Shutdown, 0, [] {
        if (g_input.sdl) g_input.sdl->Close();
        InputState::Get().Reset();
        ScriptedInput::Reset();
        // The engine and its hooks go away with the shutdown.
        g_input = Installation{};
    }));
}

InputBackend InstalledInputBackend() {
    return g_input.backend;
}

void RegisterInputTypes() {
    int count = 0;
    const auto* keys = AllKeyCodes(&count);
    std::vector<std::pair<std::string, KeyCode>> values;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.emplace_back(std::string(keys[i].first), keys[i].second);
    TypeRegistry::Instance().Enum<KeyCode>("KeyCode", std::move(values));
}

} // namespace engine
