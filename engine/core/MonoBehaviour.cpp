/*
 * Lets a behaviour schedule its own registered methods by name and run routines. Invoke and
 * InvokeRepeating first resolve the name to a MethodInfo through the type registry, and only a
 * method found there reaches the engine's invoke list. Routines go to the engine's scheduler with
 * this behaviour as owner, which is how StopAllCoroutines finds them again.
 */
#include "engine/core/MonoBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

MonoBehaviour::~MonoBehaviour() = default;

static const MethodInfo* FindInvokable(const MonoBehaviour* self, std::string_view method) {
    const TypeInfo* info = TypeRegistry::Instance().Of(*self);
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    // A method that takes an argument is refused like an unknown one, because an invoke has no
    // argument to pass.
    if (!m || m->arg != ArgKind::None) {
        Debug::LogError("Trying to Invoke method: " + (info ? info->name : std::string("?")) + "." +
                        std::string(method) + " couldn't be called.");
        return nullptr;
    }
    return m;
}

void MonoBehaviour::Invoke(std::string_view method, float delay) {
    if (const MethodInfo* m = FindInvokable(this, method)) Engine::Get().AddInvoke(this, m, delay, -1.0);
}

void MonoBehaviour::InvokeRepeating(std::string_view method, float time, float repeatRate) {
    const MethodInfo* m = FindInvokable(this, method);
    if (!m) return;
    // A rate of 0 or below falls back to one call: a time of 2 and a rate of 0 calls the method
    // once after 2 seconds.
    if (repeatRate <= 0.0f) {
        Debug::LogWarning("InvokeRepeating " + std::string(method) +
                          ": the repeat rate must be above 0; invoking once");
        Engine::Get().AddInvoke(this, m, time, -1.0);
        return;
    }
    Engine::Get().AddInvoke(this, m, time, repeatRate);
}

void MonoBehaviour::CancelInvoke(std::string_view method) {
    Engine::Get().CancelInvoke(this, method);
}
void MonoBehaviour::CancelInvoke() {
    Engine::Get().CancelInvoke(this, {});
}
bool MonoBehaviour::IsInvoking(std::string_view method) const {
    return Engine::Get().IsInvoking(this, method);
}
bool MonoBehaviour::IsInvoking() const {
    return Engine::Get().IsInvoking(this, {});
}

Coroutine MonoBehaviour::StartCoroutine(Routine routine) {
    // On this early return the routine is never released, so its destructor frees the coroutine
    // unrun.
    if (!gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() +
                        "' is inactive!");
        return {};
    }
    return Engine::Get().routines().Start(this, routine.Release());
}

void MonoBehaviour::StopCoroutine(Coroutine c) {
    if (Engine::Exists()) Engine::Get().routines().Stop(c);
}

void MonoBehaviour::StopAllCoroutines() {
    if (Engine::Exists()) Engine::Get().routines().StopAll(this);
}

} // namespace engine
