// Tasks: value-returning C++20 coroutines not owned by any behaviour, for awaited waits
// (the publisher SDK's style). A task starts at once and runs to its first co_await;
// awaiting tasks and delays resumes on the main thread from the frame loop.
//
//   Task<bool> WaitForNetwork() {
//       while (!online) {
//           bool running = co_await Tasks::Delay(1.0f);   // false: shutting down
//           if (!running) co_return false;
//       }
//       co_return true;
//   }
//
// Never put a co_await in the condition of an if, while or for (`if (!co_await
// Tasks::Delay(1.0f)) co_return;`, `while (co_await ...)`): GCC 12.2, our desktop compiler,
// then lays the coroutine's frame out wrongly, so the handle it gives the awaiters and the
// final suspend is a word off the real frame. The task crashes when it finishes inside its
// own start (it destroys a frame that is not there) or when a wait resumes it. Read the
// result into a variable first: a declaration (also an if's init-statement) compiles right.
// The engine's waits yield a WaitResult, which cannot be tested in place (nor under !, ||
// or &&, the usual way into a condition), so those forms do not compile; a Task<bool>'s own
// result cannot be guarded like that, so follow the rule there by hand.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

template <class T> struct TaskState {
    bool done = false;
    std::optional<T> value;
    std::coroutine_handle<> continuation;
};
template <> struct TaskState<void> {
    bool done = false;
    std::coroutine_handle<> continuation;
};

void LogTaskException() noexcept;

template <class T> struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto st = h.promise().state;
            st->done = true;
            auto next = st->continuation;
            h.destroy();
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { LogTaskException(); }
};

} // namespace detail

template <class T = void> class Task {
public:
    struct promise_type : detail::TaskPromiseBase<T> {
        Task get_return_object() { return Task(this->state); }
        template <class U> void return_value(U&& v) { this->state->value.emplace(std::forward<U>(v)); }
    };

    Task() = default;
    bool IsCompleted() const { return _state && _state->done; }
    /// The result once completed (a default value if the task ended by an exception).
    T Result() const { return _state && _state->value ? *_state->value : T{}; }

    bool await_ready() const noexcept { return !_state || _state->done; }
    void await_suspend(std::coroutine_handle<> h) const noexcept { _state->continuation = h; }
    T await_resume() const { return Result(); }

private:
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : _state(std::move(s)) {}
    std::shared_ptr<detail::TaskState<T>> _state;
};

template <> class Task<void> {
public:
    struct promise_type : detail::TaskPromiseBase<void> {
        Task get_return_object() { return Task(this->state); }
        void return_void() noexcept {}
    };

    Task() = default;
    bool IsCompleted() const { return _state && _state->done; }
    bool await_ready() const noexcept { return !_state || _state->done; }
    void await_suspend(std::coroutine_handle<> h) const noexcept { _state->continuation = h; }
    void await_resume() const noexcept {}

private:
    explicit Task(std::shared_ptr<detail::TaskState<void>> s) : _state(std::move(s)) {}
    std::shared_ptr<detail::TaskState<void>> _state;
};

/// What a wait yields: true while the application runs, false once it is stopping. It converts
/// to bool only by initialisation or assignment (`bool ok = co_await Tasks::Delay(1.0f);`);
/// testing it in a condition or under !, || or && does not compile (see the top of this file).
struct WaitResult {
    bool value = true;
    operator int() const noexcept { return value; }
    explicit operator bool() const = delete;
    bool operator!() const = delete;
    template <class U> friend bool operator||(const WaitResult&, U&&) = delete;
    template <class U> friend bool operator||(U&&, const WaitResult&) = delete;
    template <class U> friend bool operator&&(const WaitResult&, U&&) = delete;
    template <class U> friend bool operator&&(U&&, const WaitResult&) = delete;
};

/// Waits for tasks, resumed from the frame loop on the main thread.
class Tasks {
public:
    struct DelayAwaiter {
        float seconds;
        bool result = true;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> h);
        WaitResult await_resume() const noexcept;
    };
    struct UntilAwaiter {
        std::function<bool()> predicate;
        bool result = true;
        bool await_ready() const;
        void await_suspend(std::coroutine_handle<> h);
        WaitResult await_resume() const noexcept;
    };

    /// Waits seconds of unscaled engine time; yields false when the application is stopping.
    static DelayAwaiter Delay(float seconds) { return {seconds}; }
    /// Waits for the next frame; false when stopping.
    static DelayAwaiter Yield() { return {0.0f}; }
    /// Waits until the predicate holds (checked once per frame); false when stopping.
    static UntilAwaiter WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }
};

} // namespace engine
