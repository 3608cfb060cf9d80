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

} // namespace

void InstallInput(Engine& engine, InputBackend backend) {
    Installation& s = engine.Module<Installation>();
    for (int id : s.hooks)
        engine.RemoveHook(id);
    if (s.sdl) s.sdl->Close();
    s = Installation{};
    s.engine = &engine;
    s.backend = backend;
    // A second install starts from nothing held and no script.
    InputState::Get().Reset();
    ScriptedInput::Reset();

    if (backend == InputBackend::Sdl) {
        s.sdl = std::make_unique<SdlInputBackend>();
        if (!s.sdl->Open()) Debug::LogWarning("Input: only scripted input will reach the game");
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

InputBackend InstalledInputBackend() {
    auto* s = Engine::CurrentModule<Installation>();
    return s ? s->backend : InputBackend::Scripted;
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
