/*
 * Runs the tint cross-fades of UI graphics and tests pointer hits on their rectangles.
 * CrossFadeColor stores a start, a target and a duration and enters the graphic once in the
 * UiModule's fading list. detail::AdvanceCrossFades then steps the entries and drops those whose
 * fade ended or whose graphic is gone. _listed has to agree with membership of that list.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace engine {

namespace {
std::vector<Ref<Graphic>>& Fading() {
    return UiModule::Get().fading;
}
} // namespace

void Graphic::Awake() {
    RectTransform::Ensure(gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return CastTo<RectTransform>(transform());
}

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!useAlpha) target.a = _tint.a;
    if (duration <= 0.0f) {
        _tint = target;
        // The list entry stays until the next AdvanceCrossFades drops it; _listed stays true
        // meanwhile, so a new fade adds no duplicate.
        _fading = false;
        return;
    }
    // Starting from the present tint lets a fade replace a running one without a jump.
    _fadeFrom = _tint;
    _fadeTo = target;
    _fadeDuration = duration;
    _fadeElapsed = 0.0f;
    _fadeUnscaled = ignoreTimeScale;
    if (!_listed) Fading().emplace_back(this);
    _listed = true;
    _fading = true;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = _tint;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

bool Graphic::AdvanceCrossFade(float deltaTime, float unscaledDeltaTime) {
    if (!_fading) return false;
    _fadeElapsed += _fadeUnscaled ? unscaledDeltaTime : deltaTime;
    // The duration is above zero here, because CrossFadeColor applies shorter fades at once.
    float t = _fadeElapsed / _fadeDuration;
    if (t >= 1.0f) {
        _tint = _fadeTo;
        _fading = false;
    } else {
        _tint = Color::Lerp(_fadeFrom, _fadeTo, t);
    }
    return _fading;
}

namespace detail {
void AdvanceCrossFades() {
    auto& list = Fading();
    float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    std::erase_if(list, [&](const Ref<Graphic>& g) {
        if (!g) return true;
        if (g->AdvanceCrossFade(dt, udt)) return false;
        g->_listed = false;
        return true;
    });
}
} // namespace detail

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screenPoint)) return false;
    return CanvasGroup::BlocksRaycastsAt(transform());
}

} // namespace engine
