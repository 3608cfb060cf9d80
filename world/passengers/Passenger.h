// Passenger: a figure that walks to a point. A walk fires the animator's "Walk" trigger and
// moves the figure's world position to the target (as it stands when the walk starts) in
// `delay` seconds of game time at an even pace, without turning; on arrival it fires "Idle".
// A taxi passenger who arrives boards: the effect plays, the figure's body is hidden and the
// level is complete.
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Animator;
class ParticleSystem;
} // namespace engine

class Passenger : public engine::MonoBehaviour {
public:
    /// Arriving boards the player's taxi and completes the level.
    bool taxiPassenger = false;
    /// Seconds the walk takes, whatever its length.
    float delay = 3.0f;
    /// Played when a taxi passenger boards.
    engine::Ref<engine::ParticleSystem> particle;
    /// The figure's animation controller, with the triggers "Walk" and "Idle".
    engine::Ref<engine::Animator> anim;
    /// Where the passenger walks to.
    engine::Ref<engine::Transform> target;

    /// Walks to target now.
    void ReachTarget(engine::Transform* walkTo);
    /// After 1 second of real time (a paused game does not hold it back), turns to face the
    /// own target and walks to it. Reached through trigger event lists.
    void ReachTarget();

    /// True from the start of a walk until the passenger arrives.
    bool walking() const { return _walking; }

    /// Real-time seconds before the parameterless walk starts.
    static constexpr float kStartDelay = 1.0f;

private:
    void Arrive();
    bool _walking = false;
};
