#include "engine/tween/Register.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void RegisterTweenTypes() {
    auto& r = TypeRegistry::Instance();
    RegisterEaseEnum();
    r.Enum<LoopType>("LoopType", {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}});
    r.Enum<TweenAnimationType>("TweenAnimationType", {{"Move", TweenAnimationType::Move},
                                                      {"LocalMove", TweenAnimationType::LocalMove},
                                                      {"Rotate", TweenAnimationType::Rotate},
                                                      {"LocalRotate", TweenAnimationType::LocalRotate},
                                                      {"Scale", TweenAnimationType::Scale},
                                                      {"Fade", TweenAnimationType::Fade},
                                                      {"AnchorPos", TweenAnimationType::AnchorPos}});
    r.Component<TweenAnimation, MonoBehaviour>("TweenAnimation")
        .Field("id", &TweenAnimation::id)
        .Field("animationType", &TweenAnimation::animationType)
        .Field("target", &TweenAnimation::target)
        .Field("endValue", &TweenAnimation::endValue)
        .Field("endAlpha", &TweenAnimation::endAlpha)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("ease", &TweenAnimation::ease)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("isRelative", &TweenAnimation::isRelative)
        .Field("autoPlay", &TweenAnimation::autoPlay)
        .Field("autoKill", &TweenAnimation::autoKill)
        .Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale)
        .Field("onComplete", &TweenAnimation::onComplete)
        .Method("Play", &TweenAnimation::Play)
        .Method("PlayById", &TweenAnimation::PlayById)
        .Method("Pause", &TweenAnimation::Pause)
        .Method("Restart", &TweenAnimation::Restart)
        .Method("RestartById", &TweenAnimation::RestartById)
        .Method("Complete", &TweenAnimation::Complete)
        .Method("Kill", &TweenAnimation::Kill);
}

void InstallTweens(Engine& engine) {
    detail::TweenManager::Instance().Clear();
    engine.AddHook(EnginePhase::AfterUpdate, 0, [] {
        detail::TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime());
    });
    engine.AddHook(EnginePhase::Shutdown, 0, [] { detail::TweenManager::Instance().Clear(); });
}

} // namespace engine
