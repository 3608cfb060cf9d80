// Tweening: values, transforms and plain numbers animated over time with easing, delays,
// loops and callbacks; sequences of tweens; delayed calls. The engine hook that InstallTweens
// adds (Register.h) advances every tween once per frame, after Update and before LateUpdate.
//
//   Tween::Move(transform(), {0, 2, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([] { ... });
//   Tween::LocalMoveY(t, 1.0f, 0.15f).SetRelative();                  // up by 1 from here
//   Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f); // any value
//   Tween::DelayedCall(0.15f, [] { ... });                            // real time by default
//   Sequence s = Tween::NewSequence();
//   s.Append(a); s.AppendInterval(0.5f); s.Append(b); s.OnComplete(done);
//
// A tween is created playing and moves at the next tween step (the same frame's when created
// in Update or earlier): its start value is read when its delay has passed, so settings (ease,
// loops, relative...) are made right after creation.
// Handles are weak: once a tween is killed (by default when it completes) every call on its
// handle does nothing. A tween whose target object is destroyed is killed without completing.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/TweenValue.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Object;
class Transform;
class RectTransform;
class Graphic;
class CanvasGroup;
class Sequence;

/// A handle to a tween (or, through Sequence, to a sequence). Default-constructed: no tween.
class Tween {
public:
    Tween() = default;

    // ---- settings (chainable; made before the tween starts) ----
    Tween& SetEase(Ease ease);
    /// overshoot: the back curves' s (default 1.70158), the elastic curves' amplitude.
    Tween& SetEase(Ease ease, float overshoot);
    /// Seconds before the tween starts (counted in the tween's own time, scaled or not).
    Tween& SetDelay(float seconds);
    /// loops < 0 repeats forever. A yoyo of 2 loops plays forward, then back to the start.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// The end value is an offset from the start value (rotations: added Euler angles).
    Tween& SetRelative(bool relative = true);
    Tween& SetId(std::string id);
    /// The object that kill-by-target and IsTweening find the tween by; when it is destroyed
    /// the tween is killed. Shortcuts set it to the object they animate.
    Tween& SetTarget(Object* target);
    /// unscaled: advance on real time, ignoring the time scale (0 included).
    Tween& SetUpdate(bool unscaled);
    /// false keeps the tween after it completes (paused at its end), so that it can restart.
    Tween& SetAutoKill(bool autoKill);
    Tween& OnStart(std::function<void()> fn);
    /// After every step that changed the value.
    Tween& OnUpdate(std::function<void()> fn);
    /// At the end of each loop.
    Tween& OnStepComplete(std::function<void()> fn);
    /// Once, when the last loop ends (never for endless loops, unless completed by hand).
    Tween& OnComplete(std::function<void()> fn);
    /// When the tween is killed: after completing, by hand, or with its target.
    Tween& OnKill(std::function<void()> fn);

    // ---- control ----
    void Play();
    void Pause();
    void TogglePause();
    /// Back to the start values and plays again, delay included.
    void Restart();
    /// Back to the start values, paused.
    void Rewind();
    /// Jumps to the end values and runs the completion callbacks.
    void Complete();
    /// Stops for good; complete = true jumps to the end first.
    void Kill(bool complete = false);
    /// Jumps to seconds into the loops (delay skipped); andPlay plays on from there.
    void Goto(float seconds, bool andPlay = false);

    // ---- state ----
    /// The tween exists and has not been killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds into the loops (delay excluded).
    float Elapsed() const;
    /// Seconds of one loop, or of all loops (infinity when endless).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    const std::string& id() const;

    // ---- values ----
    /// Tweens any value read by getter and written by setter to end over duration seconds.
    /// T: float, int, Vector2, Vector3, Vector4, Color or Quaternion.
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
    /// Counts from `from` to `to` over duration seconds, handing each value to onValue.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    /// Calls fn after delay seconds; real time unless ignoreTimeScale is false. A delayed call
    /// has no target: when fn uses an object, SetTarget(object) drops the call if the object
    /// is destroyed first (a scene reload, for instance).
    static Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);
    static Sequence NewSequence();

    // ---- transform shortcuts (world space unless Local; duration in seconds) ----
    static Tween Move(Transform* t, Vector3 end, float duration);
    static Tween MoveX(Transform* t, float end, float duration);
    static Tween MoveY(Transform* t, float end, float duration);
    static Tween MoveZ(Transform* t, float end, float duration);
    static Tween LocalMove(Transform* t, Vector3 end, float duration);
    static Tween LocalMoveX(Transform* t, float end, float duration);
    static Tween LocalMoveY(Transform* t, float end, float duration);
    static Tween LocalMoveZ(Transform* t, float end, float duration);
    /// Euler angles in degrees; see RotateMode (Fast turns each axis the short way).
    static Tween Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, Vector3 endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    /// Turns along the great arc to the end rotation.
    static Tween RotateQuaternion(Transform* t, Quaternion end, float duration);
    static Tween LocalRotateQuaternion(Transform* t, Quaternion end, float duration);
    /// Local scale.
    static Tween Scale(Transform* t, Vector3 end, float duration);
    static Tween Scale(Transform* t, float uniformEnd, float duration);
    static Tween ScaleX(Transform* t, float end, float duration);
    static Tween ScaleY(Transform* t, float end, float duration);
    static Tween ScaleZ(Transform* t, float end, float duration);
    /// Turns so that forward points at the world point `towards` (fixed when the tween starts).
    static Tween LookAt(Transform* t, Vector3 towards, float duration,
                        AxisConstraint axis = AxisConstraint::None, Vector3 up = Vector3::up());
    /// Turns to look at `target`, re-aiming every step while the target or the object moves; at
    /// the end it looks exactly at the target. A destroyed target leaves its last position.
    static Tween DynamicLookAt(Transform* t, Transform* target, float duration,
                               AxisConstraint axis = AxisConstraint::None, Vector3 up = Vector3::up());

    // ---- UI shortcuts (canvas units; alphas 0..1) ----
    /// The anchored position of a UI element.
    static Tween AnchorPos(RectTransform* rect, Vector2 end, float duration);
    static Tween AnchorPosX(RectTransform* rect, float end, float duration);
    static Tween AnchorPosY(RectTransform* rect, float end, float duration);
    /// The alpha of an image's or text's colour; red, green and blue stay as they are.
    static Tween Fade(Graphic* graphic, float endAlpha, float duration);
    /// The whole colour of an image or text.
    static Tween ColorTo(Graphic* graphic, Color end, float duration);
    /// The alpha of a canvas group (fades everything below it).
    static Tween Fade(CanvasGroup* group, float endAlpha, float duration);

    // ---- by target or id (root tweens and sequences; returns how many were affected) ----
    /// Kills the target's tweens (a game object also covers its components' tweens), nested
    /// ones in sequences included, without completing them unless complete = true.
    static int Kill(const Object* target, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const Object* target);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static int Restart(const Object* target);
    static int PlayById(std::string_view id);
    static int RestartById(std::string_view id);
    /// The target has a live tween (playing only, with alsoCheckIfPlaying).
    static bool IsTweening(const Object* target, bool alsoCheckIfPlaying = false);
    static int TotalActiveTweens();
    static int TotalPlayingTweens();

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(core) {}
    /// The live core, or nullptr once killed.
    detail::TweenCore* core() const;
    static Tween Start(std::shared_ptr<detail::TweenCore> core);
    friend class Sequence;

    std::weak_ptr<detail::TweenCore> _core;
};

/// A timeline of tweens, intervals and callbacks played as one tween (ease Linear by default).
/// Tweens are added right after they are created, before they (or the sequence) start.
class Sequence : public Tween {
public:
    Sequence() = default;
    /// After everything added so far.
    Sequence& Append(Tween tween);
    /// At the same time as the item added last.
    Sequence& Join(Tween tween);
    /// At `seconds` from the sequence's start.
    Sequence& Insert(float seconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float seconds, std::function<void()> fn);

private:
    friend class Tween;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

template <class T>
Tween Tween::To(std::type_identity_t<std::function<T()>> getter,
                std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    auto core = std::make_shared<detail::ValueTweener<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = end;
    core->duration = duration > 0.0f ? duration : 0.0f;
    return Start(std::move(core));
}

} // namespace engine
