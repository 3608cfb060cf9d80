/*
 * Connects tweening to the engine in two separate steps. One describes the tween enumerations and
 * the TweenAnimation component to the type registry; the other hooks the shared TweenManager into
 * the engine's update and shutdown phases.
 */
#include "engine/tween/Register.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void RegisterTweenTypes() {
    auto& r = TypeRegistry::Instance();
    // The enumerations are registered ahead of the component that is described after them.
    RegisterEaseEnum();
    r.Enum<LoopType>("LoopType");
    r.Enum<TweenAnimationType>("TweenAnimationType");
    r.Component<TweenAnimation, MonoBehaviour>("TweenAnimation")
        .CC_FIELD(TweenAnimation, id)
        .CC_FIELD(TweenAnimation, animationType)
        .CC_FIELD(TweenAnimation, target)
        .CC_FIELD(TweenAnimation, endValue)
        .CC_FIELD(TweenAnimation, endAlpha)
        .CC_FIELD(TweenAnimation, duration)
        .CC_FIELD(TweenAnimation, delay)
        .CC_FIELD(TweenAnimation, ease)
        .CC_FIELD(TweenAnimation, loops)
        .CC_FIELD(TweenAnimation, loopType)
        .CC_FIELD(TweenAnimation, isRelative)
        .CC_FIELD(TweenAnimation, autoPlay)
        .CC_FIELD(TweenAnimation, autoKill)
        .CC_FIELD(TweenAnimation, ignoreTimeScale)
        .CC_FIELD(TweenAnimation, onComplete)
        .Method("Play", &TweenAnimation::Play)
        .Method("PlayById", &TweenAnimation::PlayById)
        .Method("Pause", &TweenAnimation::Pause)
        .Method("Restart", &TweenAnimation::Restart)
        .Method("RestartById", &TweenAnimation::RestartById)
        .Method("Complete", &TweenAnimation::Complete)
        .Method("Kill", &TweenAnimation::Kill);
}

void InstallTweens(Engine& engine) {
    // The manager is reached through a shared instance, not owned by the engine passed in, so it
    // is emptied before the new hooks are added.
    detail::TweenManager::Instance().Clear();
    // Both deltas are read inside the hook, so each run passes the current scaled and unscaled
    // times.
    engine.AddHook(EnginePhase::AfterUpdate, 0, [] {
        detail::TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime());
    });
    engine.AddHook(EnginePhase::Shutdown, 0, [] { detail::TweenManager::Instance().Clear(); });
}

} // namespace engine
