/*
 * Runs three kinds of deferred work: method invokes, delayed object destruction and suspended
 * coroutines. RunTimers measures the first two against game time, while RunTaskWaits measures
 * coroutine waits against real time. The invoke and wait loops fix their entry count up front, so
 * an entry appended by a callback is left for a later pass.
 */
#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

void Engine::AddInvoke(MonoBehaviour* owner, const MethodInfo* method, double delay, double period) {
    if (delay < 0) delay = 0;
    _invokes.push_back({Ref<MonoBehaviour>(owner), owner, method, Time::timeAsDouble() + delay, period});
}

void Engine::CancelInvoke(const MonoBehaviour* owner, std::string_view name) {
    // Entries are only flagged here, because a callback may cancel while RunTimers walks the list
    // by index; RunTimers erases them after its loop.
    for (auto& t : _invokes)
        if (t.ownerKey == owner && (name.empty() || t.method->name == name)) t.cancelled = true;
}

bool Engine::IsInvoking(const MonoBehaviour* owner, std::string_view name) const {
    for (auto& t : _invokes)
        if (!t.cancelled && t.ownerKey == owner && t.owner && (name.empty() || t.method->name == name))
            return true;
    return false;
}

void Engine::RunTimers() {
    double now = Time::timeAsDouble();
    // Invokes only fire in frames where game time moved: never at time scale 0.
    size_t n = Time::state().deltaTime > 0.0f ? _invokes.size() : 0;
    for (size_t i = 0; i < n; ++i) {
        if (_invokes[i].cancelled) continue;
        if (!_invokes[i].owner) {
            _invokes[i].cancelled = true;
            continue;
        }
        if (now < _invokes[i].next) continue;
        MonoBehaviour* owner = _invokes[i].owner.get();
        const MethodInfo* m = _invokes[i].method;
        // Updated before the call, so a CancelInvoke made by the callback is not overwritten. The
        // step builds on the due time, not on now: due at 1.0 with period 0.5 but reached at 1.2,
        // it is next due at 1.5.
        if (_invokes[i].period > 0)
            _invokes[i].next += _invokes[i].period;
        else
            _invokes[i].cancelled = true;
        SafeCall("invoked method", [&] { m->call(owner, MethodArg{}); });
    }
    std::erase_if(_invokes, [](const InvokeTimer& t) { return t.cancelled; });

    for (size_t i = 0; i < _delayedDestroys.size();) {
        if (now >= _delayedDestroys[i].at) {
            if (Object* o = _delayedDestroys[i].target.get()) DestroyLater(o, 0.0f);
            _delayedDestroys.erase(_delayedDestroys.begin() + long(i));
        } else {
            ++i;
        }
    }
}

void Engine::AddTaskWait(double seconds, std::coroutine_handle<> h, bool* result,
                         std::function<bool()> predicate) {
    _taskWaits.push_back({Time::realtimeAsDouble() + seconds, h, result, std::move(predicate)});
}

void Engine::RunTaskWaits(bool stopping) {
    double now = Time::realtimeAsDouble();
    size_t n = _taskWaits.size();
    std::vector<size_t> ready;
    for (size_t i = 0; i < n; ++i) {
        auto& w = _taskWaits[i];
        bool go = stopping || now >= w.deadline;
        // With a predicate the deadline is ignored and its answer decides; when stopping, it is
        // not asked at all.
        if (!stopping && w.predicate) {
            // A predicate that throws ends its wait (logged) rather than the frame.
            go = true;
            SafeCall("a task's wait condition", [&] { go = w.predicate(); });
        }
        if (go) ready.push_back(i);
    }
    if (ready.empty()) return;
    std::vector<TaskWait> resume;
    for (size_t i : ready)
        resume.push_back(_taskWaits[i]);
    // Erasing from the back keeps the smaller indexes valid: with 1 and 3 ready, 3 goes first.
    // This precedes resuming, since a resumed coroutine may add waits.
    for (auto it = ready.rbegin(); it != ready.rend(); ++it)
        _taskWaits.erase(_taskWaits.begin() + long(*it));
    for (auto& w : resume) {
        *w.result = !stopping;
        w.handle.resume();
    }
}

} // namespace engine
