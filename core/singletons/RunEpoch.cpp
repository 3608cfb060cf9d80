/*
 * Numbers engine runs by counting shutdowns, through a hook that CurrentRunEpoch adds once per
 * epoch.
 */
#include "core/singletons/RunEpoch.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace Quellin::Core::Singletons {

namespace {
int g_epoch = 0;
// Starts at -1, unlike epoch 0, so the first call under a playing engine adds the hook.
int g_hookedEpoch = -1;
} // namespace

int CurrentRunEpoch() {
    if (g_hookedEpoch != g_epoch && engine::Engine::Exists() && engine::Application::isPlaying()) {
        g_hookedEpoch = g_epoch;
        engine::Engine::Get().AddHook(engine::EnginePhase::Shutdown, 1000, [] { ++g_epoch; });
    }
    return g_epoch;
}

bool IsStaleEpoch(int epoch) {
    return epoch != g_epoch && engine::Application::isPlaying();
}

} // namespace Quellin::Core::Singletons
