// TweenAnimation: a tween prepared by a designer on an object (what to animate, the end value,
// timing and easing), created when the object wakes and played at once or on request from an
// event list (Play, PlayById, Restart, Kill...).
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/EventList.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/tween/Tween.h"

#include <string>

namespace engine {

/// What a TweenAnimation animates.
CC_ENUM(TweenAnimationType,
        Move,        ///< world position to endValue
        LocalMove,   ///< local position to endValue
        Rotate,      ///< world Euler angles to endValue (fast mode: the short way per axis)
        LocalRotate, ///< local Euler angles to endValue (fast mode)
        Scale,       ///< local scale to endValue
        Fade,        ///< alpha of the object's image or text (else its canvas group) to endAlpha
        AnchorPos    ///< anchored position of the object's rectangle to endValue's x and y
);

class TweenAnimation : public MonoBehaviour {
public:
    /// Name that PlayById / RestartById pick this animation by (e.g. "Extend").
    std::string id;
    TweenAnimationType animationType = TweenAnimationType::Move;
    /// The transform animated; none: the object's own.
    Ref<Transform> target;
    /// End position, Euler angles (degrees) or scale; with isRelative, the offset from the start.
    Vector3 endValue;
    /// End alpha (0..1) of a Fade.
    float endAlpha = 0.0f;
    /// Seconds of one loop.
    float duration = 1.0f;
    /// Seconds before the first loop.
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    /// Number of loops; -1 loops forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool isRelative = false;
    /// Plays as soon as the object wakes; otherwise waits for Play.
    bool autoPlay = true;
    /// Released when complete; keep it (false) to replay it with Restart.
    bool autoKill = true;
    /// Runs on real time, whatever the game's time scale.
    bool ignoreTimeScale = false;
    /// Run when the animation completes.
    EventList onComplete;

    /// Resumes the animation if it is paused (a completed or killed one stays so).
    void Play();
    /// Plays every animation on this object whose id matches.
    void PlayById(std::string animationId);
    void Pause();
    /// Plays again from the start values; recreates the tween when it has been released.
    void Restart();
    /// Restarts every animation on this object whose id matches.
    void RestartById(std::string animationId);
    /// Jumps to the end (with onComplete).
    void Complete();
    /// Stops the animation where it is, without completing it.
    void Kill();
    /// The live tween (an inactive handle once killed).
    Tween tween() const { return _tween; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// Builds the tween from the fields; an inactive handle when there is nothing to animate.
    Tween Create();

    Tween _tween;
};

} // namespace engine
