/*
 * Hands suspended tasks to the engine with the address of their awaiter's result; when the
 * application is not playing, the awaiters skip suspension and yield false.
 */
#include "engine/core/Task.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void detail::LogTaskException() noexcept {
    Engine::ReportException("task", std::current_exception());
}

bool Tasks::DelayAwaiter::await_ready() const noexcept {
    return !Application::isPlaying();
}

void Tasks::DelayAwaiter::await_suspend(std::coroutine_handle<> h) {
    // The awaiter lives in the suspended coroutine's frame, so &result stays valid until the task
    // resumes.
    Engine::Get().AddTaskWait(seconds, h, &result, nullptr);
}

WaitResult Tasks::DelayAwaiter::await_resume() const noexcept {
    return {result && Application::isPlaying()};
}

bool Tasks::UntilAwaiter::await_ready() const {
    // When not playing, the predicate is not called.
    return !Application::isPlaying() || predicate();
}
WaitResult Tasks::UntilAwaiter::await_resume() const noexcept {
    return {result && Application::isPlaying()};
}

void Tasks::UntilAwaiter::await_suspend(std::coroutine_handle<> h) {
    Engine::Get().AddTaskWait(0.0, h, &result, predicate);
}

} // namespace engine
