// The state and timing of one tween or sequence, shared by the public handles (Tween.h) and
// the manager that advances them. Internal to engine/tween: game code uses Tween and Sequence.
//
// Time model: after `delay` seconds the tween runs `loops` loops of LoopDuration() seconds
// each (loops < 0: forever). `position` counts seconds into the loops, delay excluded. Within
// a loop the content time runs 0..D forward, or D..0 in the backward loops of a yoyo.
#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::detail {

class SequenceCore;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // ---- settings (read when the tween starts; change them before that) ----
    std::string id;
    /// The object the tween belongs to: kill-by-target finds it through this, and the tween
    /// is killed when the object is destroyed. Unassigned for free tweens.
    Ref<Object> target;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    /// Seconds before the first loop starts.
    float delay = 0.0f;
    /// Number of loops; negative loops forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    /// Advances on real time instead of scaled game time.
    bool unscaled = false;
    /// Killed (and released) when complete; otherwise kept, paused at the end, for Restart.
    bool autoKill = true;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // ---- state ----
    bool playing = true;
    /// Start values have been captured (happens when the first loop begins).
    bool started = false;
    bool complete = false;
    bool killed = false;
    /// The sequence that owns this tween, when nested.
    SequenceCore* parent = nullptr;
    double delayElapsed = 0.0;
    double position = 0.0;
    int completedLoops = 0;

    virtual bool isSequence() const { return false; }
    /// Seconds of one loop.
    virtual double LoopDuration() const = 0;
    /// Seconds of all loops (infinity for endless loops), delay excluded.
    double FullDuration() const;

    /// A root tween's frame step: counts down the delay, then moves on by dt seconds.
    void Advance(double dt);
    /// Moves to position p (seconds into the loops), applying values on the way. silent: no
    /// callbacks and no auto-kill (rewinds and the backward passes of sequences).
    void Goto(double p, bool silent = false);
    /// Back to the start values, delay to run again, paused.
    void Rewind();
    /// Rewind, then play.
    void Restart();
    /// Jumps to the end (the end of the current loop for endless loops) with its callbacks.
    void Complete();
    /// Stops for good; with complete, jumps to the end first. Fires onKill once.
    void Kill(bool complete = false);

    /// Has a target, and the target is gone.
    bool TargetDead() const { return target.IsAssigned() && !target.alive(); }
    /// Targets obj, or obj is a game object and the target is one of its components.
    bool Targets(const Object* obj) const;
    /// Also marks nested tweens of a sequence that target obj (they stop applying).
    virtual int KillNestedTargeting(const Object*) { return 0; }

protected:
    /// Captures start values; false when the tween cannot run (its target is gone).
    virtual bool Startup() { return true; }
    /// Applies the content between two content times of one loop (for sequences: every
    /// child and callback between them). forwardInTime tells zero-length content which end
    /// to show.
    virtual void ApplySegment(double fromT, double toT, bool silent, bool forwardInTime) = 0;
    /// A restart loop begins again: sequences put their children back to their start.
    virtual void OnLoopRestart() {}
    virtual void OnKilled() {}

    /// Runs a user callback, logging an exception instead of passing it on.
    static void Fire(const std::function<void()>& fn);

    /// Changes with every jump (Restart, Rewind, Goto from outside) so that a callback that
    /// restarts or kills the tween stops the rest of the step that called it.
    int _generation = 0;
};

/// Seconds of slack when deciding that a delay or the last loop has been reached, so that
/// 60 frames of 1/60 s end a 1 s tween on the 60th frame.
inline constexpr double kTimeSlack = 1e-6;

} // namespace engine::detail
