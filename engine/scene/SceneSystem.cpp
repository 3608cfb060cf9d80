#include "engine/scene/SceneSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
// The engine whose hooks are installed. Cleared by that engine's Shutdown hook, so a later
// engine (tests start one per test) installs its own.
Engine* g_installed = nullptr;
} // namespace

void InstallSceneSystem(Engine& engine) {
    if (g_installed == &engine) return;
    g_installed = &engine;
    // Before input and the rest of the frame: the scene asked for in the last frame.
    engine.AddHook(EnginePhase::PlatformEvents, -1000, [] { detail::RunPendingSceneLoad(); });
    engine.AddHook(EnginePhase::LateUpdateEnd, 100, [] { detail::AdvanceAsyncSceneLoads(); });
    engine.AddHook(EnginePhase::Shutdown, 1000, [] {
        detail::ResetSceneManager();
        detail::ClearResourceCaches();
        g_installed = nullptr;
    });
}

namespace detail {

bool EnsureSceneSystem() {
    if (!Engine::Exists()) return false;
    Engine& engine = Engine::Get();
    if (g_installed == &engine) return true;
    // During shutdown (after the hook above ran) nothing is installed or cached any more.
    if (!Application::isPlaying() || engine.isShutDown()) return false;
    InstallSceneSystem(engine);
    return true;
}

} // namespace detail

} // namespace engine
