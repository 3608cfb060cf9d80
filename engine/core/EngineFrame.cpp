#include "engine/core/Application.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

template <class F> void Engine::ForEachStarted(F&& f) {
    // Behaviours added during the pass have not started, so they are skipped.
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        MonoBehaviour* b = _behaviours[i];
        if (!b || !b->_started || !b->isActiveAndEnabled()) continue;
        SafeCall([b] { return b->name(); }, [&] { f(b); });
    }
}

void Engine::RunStarts() {
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        MonoBehaviour* b = _behaviours[i];
        if (!b || b->_started || !b->awoken() || !b->isActiveAndEnabled()) continue;
        b->_started = true;
        SafeCall("Start", [b] { b->Start(); });
    }
}

void Engine::Step(float unscaledDeltaTime) {
    if (_shutDown) return;
    Time::State& t = Time::state();
    RunPosted();
    RunHooks(EnginePhase::PlatformEvents);

    t.frameCount++;
    // A clock that stepped back (or a bad value) gives a frame of no time, never negative time.
    if (!(unscaledDeltaTime >= 0.0f) || !std::isfinite(unscaledDeltaTime)) unscaledDeltaTime = 0.0f;
    t.unscaledDeltaTime = unscaledDeltaTime;
    t.unscaledTime += unscaledDeltaTime;
    t.deltaTime = std::min(unscaledDeltaTime * t.timeScale, t.maximumDeltaTime);
    t.time += t.deltaTime;

    RunStarts();

    // The fixed clock catches up with the scaled clock in whole steps.
    const double step = t.fixedDeltaTime;
    while (t.fixedTime + step <= t.time + 1e-9) {
        t.fixedTime += step;
        t.inFixedStep = true;
        ForEachStarted([](MonoBehaviour* b) { b->FixedUpdate(); });
        RunHooks(EnginePhase::FixedStep);
        t.inFixedStep = false;
    }

    RunStarts();
    ForEachStarted([](MonoBehaviour* b) { b->Update(); });

    _routines.Tick(t.time, t.unscaledTime, false);
    RunTimers();
    RunTaskWaits(false);
    RunHooks(EnginePhase::AfterUpdate);

    ForEachStarted([](MonoBehaviour* b) { b->LateUpdate(); });
    RunHooks(EnginePhase::LateUpdateEnd);

    RunHooks(EnginePhase::Render);
    _routines.Tick(t.time, t.unscaledTime, true);
    ProcessDestroys();
    CompactObjects();
    PlayerPrefs::Flush();
    RunHooks(EnginePhase::EndOfFrame);
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n && !_shutDown; ++i)
        Step(_config.headlessStep);
}

void Engine::RunSeconds(float seconds) {
    double end = Time::state().unscaledTime + seconds - 1e-9;
    while (!_shutDown && Time::state().unscaledTime < end)
        Step(_config.headlessStep);
}

void Engine::Shutdown() {
    if (_shutDown) return;
    // By index over the live list: a callback may destroy behaviours (their slots empty, the
    // list is only compacted at the end of a frame) or add new ones.
    for (size_t i = 0; i < _behaviours.size(); ++i)
        if (MonoBehaviour* b = _behaviours[i]; b && b->gameObject()->activeInHierarchy())
            SafeCall("OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    Application::SetPlaying(false);
    // Awaited waits end with false so that tasks can finish; a few rounds for chains.
    for (int round = 0; round < 64 && !_taskWaits.empty(); ++round)
        RunTaskWaits(true);
    for (auto& w : _taskWaits)
        w.handle.destroy();
    _taskWaits.clear();
    RunHooks(EnginePhase::Shutdown);
    for (auto& s : std::vector<Scene>(_scenes))
        UnloadScene(s.handle);
    ProcessDestroys();
    CompactObjects();
    _routines.Clear();
    PlayerPrefs::Flush();
    _shutDown = true;
}

void Engine::SendApplicationFocus(bool focused) {
    for (size_t i = 0; i < _behaviours.size(); ++i)
        if (MonoBehaviour* b = _behaviours[i]; b && b->isActiveAndEnabled())
            SafeCall("OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); });
}

void Engine::SendApplicationPause(bool paused) {
    for (size_t i = 0; i < _behaviours.size(); ++i)
        if (MonoBehaviour* b = _behaviours[i]; b && b->isActiveAndEnabled())
            SafeCall("OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

} // namespace engine
