// The engine's timer and wait records, shared by the files the engine is split into.
// Internal to engine/core.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace engine {

struct Engine::InvokeTimer {
    Ref<MonoBehaviour> owner;
    const MonoBehaviour* ownerKey;
    const MethodInfo* method;
    double next;
    double period; // < 0: once
    bool cancelled = false;
};

struct Engine::DelayedDestroy {
    Ref<Object> target;
    double at;
};

struct Engine::TaskWait {
    double deadline;
    std::coroutine_handle<> handle;
    bool* result;
    std::function<bool()> predicate;
};

} // namespace engine
