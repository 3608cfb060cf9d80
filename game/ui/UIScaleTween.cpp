/*
 * Runs two linked tweens from enable to disable. OnEnable zeroes the scale and starts the pop,
 * whose completion schedules the delayed call that invokes onComplete. OnDisable kills both
 * handles, so an element hidden halfway does not raise the event later. HardLevelIndication builds
 * a sequence of its own, 0.75 s long (0.25 + 0.15 + 0.35).
 */
#include "game/ui/UIScaleTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void UIScaleTween::OnEnable() {
    engine::Transform* t = transform();
    t->SetLocalScale(engine::Vector3::zero());
    _pop = engine::Tween::Scale(t, scale, speed).SetDelay(delay).SetEase(ease).OnComplete([this] {
        _after = engine::Tween::DelayedCall(
                     1.0f, [this] { OnComplete(); }, false)
                     .SetTarget(this);
    });
}

void UIScaleTween::OnDisable() {
    _pop.Kill();
    _after.Kill();
    transform()->SetLocalScale(engine::Vector3::zero());
}

void UIScaleTween::OnComplete() {
    onComplete.Invoke();
}

void UIScaleTween::HardLevelIndication() {
    engine::Transform* t = transform();
    engine::Ref<engine::GameObject> self(gameObject());
    engine::Sequence s = engine::Tween::NewSequence();
    s.AppendInterval(0.25f);
    // SetRelative makes -300 an offset from the banner's present height, while the 2000 of the
    // next step is a target height.
    s.Append(engine::Tween::MoveY(t, -300.0f, 0.15f).SetEase(engine::Ease::Linear).SetRelative());
    s.Append(engine::Tween::MoveY(t, 2000.0f, 0.35f).SetEase(engine::Ease::Linear));
    // The Ref makes the callback do nothing if the banner has been destroyed by then.
    s.AppendCallback([self] {
        if (self) self->SetActive(false);
    });
    s.SetTarget(gameObject());
}
