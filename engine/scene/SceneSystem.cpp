#include "engine/scene/SceneSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

namespace engine {

detail::SceneModule& detail::SceneModule::Get() {
    return Engine::Get().Module<SceneModule>();
}

void InstallSceneSystem(Engine& engine) {
    auto& state = engine.Module<detail::SceneModule>();
    if (state.installed) return;
    state.installed = true;
    // Before input and the rest of the frame: the scene asked for in the last frame.
    engine.AddHook(EnginePhase::PlatformEvents, -1000, [] { detail::RunPendingSceneLoad(); });
    engine.AddHook(EnginePhase::LateUpdateEnd, 100, [] { detail::AdvanceAsyncSceneLoads(); });
    engine.AddHook(EnginePhase::Shutdown, 1000, [&state] {
        detail::ResetSceneManager();
        detail::ClearResourceCaches();
        state.installed = false;
    });
}

namespace detail {

bool EnsureSceneSystem() {
    if (!Engine::Exists()) return false;
    Engine& engine = Engine::Get();
    if (engine.Module<SceneModule>().installed) return true;
    // During shutdown (after the hook above ran) nothing is installed or cached any more.
    if (!Application::isPlaying() || engine.isShutDown()) return false;
    InstallSceneSystem(engine);
    return true;
}

} // namespace detail

} // namespace engine
