// Joins the tween system to the engine: type registration (the TweenAnimation component and
// the easing and loop enumerations) and the per-frame step.
#pragma once

namespace engine {

class Engine;

/// Registers TweenAnimation and the Ease, LoopType and TweenAnimationType enumerations.
/// Call after RegisterCoreTypes.
void RegisterTweenTypes();

/// Drops tweens left from an earlier engine and advances every tween once per frame in the
/// AfterUpdate phase (after Update and routines, before LateUpdate); clears them at shutdown.
void InstallTweens(Engine& engine);

} // namespace engine
