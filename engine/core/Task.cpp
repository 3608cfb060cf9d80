#include "engine/core/Task.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void detail::LogTaskException() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in task: ") + e.what());
    } catch (...) {
        Debug::LogError("Unknown exception in task");
    }
}

bool Tasks::DelayAwaiter::await_ready() const noexcept {
    return !Application::isPlaying();
}

void Tasks::DelayAwaiter::await_suspend(std::coroutine_handle<> h) {
    Engine::Get().AddTaskWait(seconds, h, &result, nullptr);
}

bool Tasks::DelayAwaiter::await_resume() const noexcept {
    return result && Application::isPlaying();
}

bool Tasks::UntilAwaiter::await_ready() const {
    return !Application::isPlaying() || predicate();
}
bool Tasks::UntilAwaiter::await_resume() const noexcept {
    return result && Application::isPlaying();
}

void Tasks::UntilAwaiter::await_suspend(std::coroutine_handle<> h) {
    Engine::Get().AddTaskWait(0.0, h, &result, predicate);
}

} // namespace engine
