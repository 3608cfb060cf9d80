/*
 * Ends an operation once: the first Finish or Fail sets the state before calling completed, and
 * later calls return at once. Fail leaves the progress where it was.
 */
#include "engine/scene/AsyncOperation.h"

#include "engine/core/Engine.h"

namespace engine {

void AsyncOperation::Finish() {
    if (_done) return;
    _progress = 1.0f;
    _done = true;
    if (completed) Engine::SafeCall("AsyncOperation.completed", [this] { completed(*this); });
}

void AsyncOperation::Fail(std::string error) {
    if (_done) return;
    _failed = true;
    _error = std::move(error);
    _done = true;
    if (completed) Engine::SafeCall("AsyncOperation.completed", [this] { completed(*this); });
}

} // namespace engine
