/*
 * Darkens and clears a panel by tweening its alpha, switching its raycast target on before
 * darkening and off once it is clear. Both Fade forms go through FadeThrough, a single sequence of
 * darken, callback, hold and clear, while FadeIn and FadeOut run the two halves apart and leave
 * the time between them to the caller.
 */
#include "core/fade/FadeSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

void FadeSystem::Init() {
    Singleton::Init();
    if (InstanceNotSelf()) return;
    if (!_panel) _panel = engine::Ref<engine::Image>(GetComponentInChildren<engine::Image>(true));
    if (!_panel) {
        engine::Debug::LogWarning("FadeSystem '" + name() +
                                  "': no panel image on the object or below it; fades do nothing");
        return;
    }
    _panel->color.a = 0.0f;
}

float FadeSystem::alpha() const {
    return _panel ? _panel->color.a : 0.0f;
}

bool FadeSystem::blocking() const {
    return _panel && _panel->raycastTarget;
}

void FadeSystem::SetBlocking(bool on) {
    if (_panel) _panel->raycastTarget = on;
}

void FadeSystem::Splash() {
    if (!_panel) return;
    // The tween may finish after this object is gone, so the callback holds a checked reference
    // instead of using this.
    engine::Ref<FadeSystem> self(this);
    engine::Tween::Fade(_panel.get(), 0.0f, _fadeSpeed).SetDelay(kSplashDelay).OnComplete([self] {
        if (self) self->SetBlocking(false);
    });
}

void FadeSystem::FadeThrough(Callback atDark, float interval) {
    if (!_panel) {
        // Without a panel there is nothing to hide the change behind, but it still happens.
        if (atDark) atDark();
        return;
    }
    SetBlocking(true);
    engine::Ref<FadeSystem> self(this);
    // With _fadeSpeed 1 and interval 0.5, atDark runs at 1 s, clearing starts at 1.5 s and touches
    // pass again at 2.5 s.
    engine::Sequence s = engine::Tween::NewSequence();
    s.SetTarget(_panel.get());
    s.Append(engine::Tween::Fade(_panel.get(), 1.0f, _fadeSpeed));
    s.AppendCallback([atDark = std::move(atDark)] {
        if (atDark) atDark();
    });
    s.AppendInterval(interval);
    s.Append(engine::Tween::Fade(_panel.get(), 0.0f, _fadeSpeed));
    s.OnComplete([self] {
        if (self) self->SetBlocking(false);
    });
}

void FadeSystem::Fade(engine::GameObject* turnOff, engine::GameObject* turnOn, float interval) {
    // The switch happens only after the darkening, so either object may have been destroyed by
    // then; the references let the callback skip it.
    engine::Ref<engine::GameObject> off(turnOff), on(turnOn);
    FadeThrough(
        [off, on] {
            if (off) off->SetActive(false);
            if (on) on->SetActive(true);
        },
        interval);
}

void FadeSystem::Fade(Callback action, float interval) {
    FadeThrough(std::move(action), interval);
}

void FadeSystem::FadeIn(Callback action) {
    if (!_panel) {
        if (action) action();
        return;
    }
    SetBlocking(true);
    engine::Tween::Fade(_panel.get(), 1.0f, _fadeSpeed).OnComplete(std::move(action));
}

void FadeSystem::FadeOut(Callback action) {
    if (!_panel) {
        if (action) action();
        return;
    }
    engine::Ref<FadeSystem> self(this);
    engine::Tween::Fade(_panel.get(), 0.0f, _fadeSpeed).OnComplete([self, action = std::move(action)] {
        // The action runs while touches are still blocked. It may destroy this object, so self is
        // tested after it.
        if (action) action();
        if (self) self->SetBlocking(false);
    });
}
