#include "engine/core/Application.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

template <class F> void Engine::ForEachStarted(int phase, F&& f) {
    // The list holds started behaviours only, and a behaviour joins it only when it starts
    // (never during a pass), so behaviours added during the pass are not run in it. A
    // behaviour destroyed meanwhile has left an empty slot. Whether a behaviour runs is
    // up to date at every step, also after a change made by an earlier call of the pass.
    //
    // A call's first touch of its behaviour (the class's table, then the fields after the
    // base) mostly misses the cache: a frame's physics and rendering pass over far more than
    // it holds. The objects of the calls a few places ahead are fetched meanwhile.
    constexpr size_t kFetchAhead = 3;
    const std::vector<uint32_t>& run = _phaseRuns[phase];
    for (size_t i = 0; i < run.size(); ++i) {
        const uint32_t slot = run[i];
        if (i + kFetchAhead < run.size()) {
            // Worked out as a number, so that an empty (null) slot needs no test: a fetch of
            // any address is harmless.
            const auto ahead = reinterpret_cast<uintptr_t>(_behaviours[run[i + kFetchAhead]]);
            __builtin_prefetch(reinterpret_cast<const void*>(ahead));
            __builtin_prefetch(reinterpret_cast<const void*>(ahead + 64));
        }
        if (!_runnable[slot]) continue;
        MonoBehaviour* b = _behaviours[slot];
        SafeCall([b] { return b->name(); }, [&] { f(b); });
    }
}

void Engine::JoinPhases(uint32_t slot, const MonoBehaviour* b) {
    static constexpr uint8_t kBits[3] = {detail::kFixedUpdatePhase, detail::kUpdatePhase,
                                         detail::kLateUpdatePhase};
    for (int phase = 0; phase < 3; ++phase) {
        if (!(b->_framePhases & kBits[phase])) continue;
        std::vector<uint32_t>& run = _phaseRuns[phase];
        // Mostly behaviours start in the order they came; one enabled late goes in its place.
        if (run.empty() || run.back() < slot)
            run.push_back(slot);
        else
            run.insert(std::lower_bound(run.begin(), run.end(), slot), slot);
    }
}

void Engine::RunStarts() {
    // In registration order, including behaviours added by a Start during the pass (the list
    // is read by index as it grows). Those that start leave the list; those not ready yet
    // (not awoken, disabled or inactive) stay, and destroyed ones are dropped.
    size_t kept = 0;
    for (size_t i = 0; i < _toStart.size(); ++i) {
        const uint32_t slot = _toStart[i];
        MonoBehaviour* b = _behaviours[slot];
        if (!b) continue;
        if (!b->awoken() || !b->isActiveAndEnabled()) {
            _toStart[kept++] = slot;
            continue;
        }
        b->_started = true;
        JoinPhases(slot, b);
        if (b->_framePhases & detail::kStartPhase) SafeCall("Start", [b] { b->Start(); });
    }
    _toStart.resize(kept);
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
        ForEachStarted(kFixedUpdateRun, [](MonoBehaviour* b) { b->FixedUpdate(); });
        RunHooks(EnginePhase::FixedStep);
        t.inFixedStep = false;
    }

    RunStarts();
    ForEachStarted(kUpdateRun, [](MonoBehaviour* b) { b->Update(); });

    _routines.Tick(t.time, t.unscaledTime, false);
    RunTimers();
    RunTaskWaits(false);
    RunHooks(EnginePhase::AfterUpdate);

    ForEachStarted(kLateUpdateRun, [](MonoBehaviour* b) { b->LateUpdate(); });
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
