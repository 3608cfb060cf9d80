// Routines: C++20 coroutines started on a behaviour and resumed by the frame loop, for
// multi-step sequences. A routine runs at once up to its first co_await, then resumes when
// its wait is over. It stops when its behaviour's object is deactivated or destroyed.
//
//   Routine Blink() {
//       co_await WaitForSeconds(0.5f);   // scaled time
//       co_await NextFrame();
//       co_await WaitUntil([&] { return ready; });
//       co_await OtherRoutine();         // runs the nested routine to its end
//   }
//   StartCoroutine(Blink());
#pragma once

#include "engine/core/Object.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class MonoBehaviour;

struct NextFrame {};
/// Waits seconds of scaled game time (stands still at time scale 0).
struct WaitForSeconds {
    float seconds;
};
/// Waits seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};
/// Resumes after the frame has been rendered.
struct WaitForEndOfFrame {};

/// Identifies a started routine, for StopCoroutine.
struct Coroutine {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct RoutineWait {
    enum class Kind {
        Start,
        NextFrame,
        Scaled,
        Realtime,
        Until,
        While,
        EndOfFrame,
        Child
    } kind = Kind::Start;
    double until = 0.0;
    std::function<bool()> predicate;
    int child = 0;
    /// Time::frameCount() when the wait began: frame and time waits resume in a later frame.
    int frame = 0;
};
} // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };

    struct WaitAwaiter {
        detail::RoutineWait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineWait wait;
        Ref<MonoBehaviour> owner;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        static WaitAwaiter Simple(detail::RoutineWait::Kind k) {
            WaitAwaiter a;
            a.wait.kind = k;
            return a;
        }
        WaitAwaiter await_transform(NextFrame) { return Simple(detail::RoutineWait::Kind::NextFrame); }
        WaitAwaiter await_transform(std::nullptr_t) { return Simple(detail::RoutineWait::Kind::NextFrame); }
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(WaitUntil w) {
            return {{detail::RoutineWait::Kind::Until, 0.0, std::move(w.predicate)}};
        }
        WaitAwaiter await_transform(WaitWhile w) {
            return {{detail::RoutineWait::Kind::While, 0.0, std::move(w.predicate)}};
        }
        WaitAwaiter await_transform(WaitForEndOfFrame) {
            return Simple(detail::RoutineWait::Kind::EndOfFrame);
        }
        ChildAwaiter await_transform(Routine&& child) { return {child.Release()}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    Routine(const Routine&) = delete;

    Handle Release() {
        Handle h = _h;
        _h = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : _h(h) {}
    Handle _h;
};

/// Owns every running routine; the frame loop resumes them once per frame.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    /// Runs the routine up to its first wait; returns its id (0 when it finished at once).
    Coroutine Start(MonoBehaviour* owner, Routine::Handle h);
    void Stop(Coroutine c);
    void StopAll(const MonoBehaviour* owner);
    /// Resumes routines whose waits are over (end-of-frame waits only when endOfFrame).
    void Tick(double time, double realtime, bool endOfFrame);
    size_t Count() const;
    void Clear();

private:
    struct Entry {
        int id;
        Routine::Handle handle;
        const MonoBehaviour* owner;
        bool stopped = false;
        bool done = false;
    };
    bool Ready(Entry& e, double time, double realtime, bool endOfFrame);
    void Resume(Entry& e);
    Entry* FindEntry(int id);
    std::vector<std::unique_ptr<Entry>> _entries;
    int _nextId = 1;
    int _depth = 0;
};

} // namespace engine
