/*
 * Builds one tween from the component's fields when the object wakes and keeps its handle in
 * _tween, to which the playback methods forward. Create reads the timing and end values at that
 * moment, so later edits to them count only once Restart finds the handle inactive and builds a
 * new tween.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void TweenAnimation::Awake() {
    _tween = Create();
    // A new tween starts out playing, so waiting for Play takes an explicit pause.
    if (!autoPlay) _tween.Pause();
}

void TweenAnimation::OnDestroy() {
    _tween.Kill();
}

Tween TweenAnimation::Create() {
    // The fallback covers only an unassigned target; one that was assigned and then destroyed
    // yields null and ends in the error below.
    Transform* t = target.IsAssigned() ? target.get() : transform();
    if (!t) {
        Debug::LogError("TweenAnimation '" + id + "' on " + name() + ": its target transform was destroyed");
        return {};
    }
    Tween tw;
    switch (animationType) {
    case TweenAnimationType::Move:
        tw = Tween::Move(t, endValue, duration);
        break;
    case TweenAnimationType::LocalMove:
        tw = Tween::LocalMove(t, endValue, duration);
        break;
    case TweenAnimationType::Rotate:
        tw = Tween::Rotate(t, endValue, duration);
        break;
    case TweenAnimationType::LocalRotate:
        tw = Tween::LocalRotate(t, endValue, duration);
        break;
    case TweenAnimationType::Scale:
        tw = Tween::Scale(t, endValue, duration);
        break;
    case TweenAnimationType::Fade:
        if (auto* g = t->GetComponent<Graphic>())
            tw = Tween::Fade(g, endAlpha, duration);
        else if (auto* cg = t->GetComponent<CanvasGroup>())
            tw = Tween::Fade(cg, endAlpha, duration);
        else
            Debug::LogError("TweenAnimation '" + id + "' on " + name() +
                            ": a Fade needs an image, text or canvas group on " + t->name());
        break;
    case TweenAnimationType::AnchorPos:
        if (auto* r = dynamic_cast<RectTransform*>(t))
            tw = Tween::AnchorPos(r, Vector2(endValue.x, endValue.y), duration);
        else
            Debug::LogError("TweenAnimation '" + id + "' on " + name() +
                            ": an AnchorPos needs a UI element; " + t->name() + " is not one");
        break;
    }
    Ref<TweenAnimation> self(this);
    // A failed Fade or AnchorPos also gets here with an empty handle, so these setters have to
    // accept one.
    tw.SetEase(ease)
        .SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetRelative(isRelative)
        .SetId(id)
        .SetUpdate(ignoreTimeScale)
        .SetAutoKill(autoKill)
        .OnComplete([self] {
            if (self) self->onComplete.Invoke();
        });
    return tw;
}

void TweenAnimation::Play() {
    _tween.Play();
}

void TweenAnimation::PlayById(std::string animationId) {
    for (TweenAnimation* a : GetComponents<TweenAnimation>())
        if (a->id == animationId) a->Play();
}

void TweenAnimation::Pause() {
    _tween.Pause();
}

void TweenAnimation::Restart() {
    // A live tween rewinds to its captured start, while a rebuilt one captures the current value:
    // a relative move by 10 that already ran from 0 then goes from 10 to 20. It also plays at
    // once, since autoPlay is checked only in Awake.
    if (_tween.IsActive())
        _tween.Restart();
    else
        _tween = Create();
}

void TweenAnimation::RestartById(std::string animationId) {
    for (TweenAnimation* a : GetComponents<TweenAnimation>())
        if (a->id == animationId) a->Restart();
}

void TweenAnimation::Complete() {
    _tween.Complete();
}

void TweenAnimation::Kill() {
    _tween.Kill();
}

} // namespace engine
