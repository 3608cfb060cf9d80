// UI shortcuts of Tween: anchored positions of rectangles and colours and alphas of graphics
// and canvas groups. Each holds its component by Ref and targets it.
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Callers return an empty Tween when this gives false, so with a null element Start is not reached
// and the error is logged once per call.
bool Check(const Object* o, const char* what) {
    if (o) return true;
    Debug::LogError(std::string("Tween.") + what + ": no UI element given; nothing is animated");
    return false;
}

/// A value of component C reached through get and set, guarded by a Ref to the component.
template <class T, class C, class G, class S>
std::shared_ptr<detail::TweenCore> ComponentTween(C* c, G get, S set, T end, float duration) {
    // Both lambdas hold this Ref and look the component up on each call, so a component that goes
    // away mid-tween leads to a skipped write, not a stale pointer.
    Ref<C> ref(c);
    auto core = std::make_shared<detail::ValueTweener<T>>();
    core->target = Ref<Object>(c);
    core->getter = [ref, get]() -> T {
        C* p = ref.get();
        return p ? get(*p) : T{};
    };
    core->setter = [ref, set](T v) {
        if (C* p = ref.get()) set(*p, v);
    };
    core->endValue = end;
    // Negative durations become 0, and so does NaN, because the comparison fails for it.
    core->duration = duration > 0.0f ? duration : 0.0f;
    return core;
}

} // namespace

Tween Tween::AnchorPos(RectTransform* rect, Vector2 end, float duration) {
    if (!Check(rect, "AnchorPos")) return {};
    return Start(ComponentTween<Vector2>(
        rect, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, end, duration));
}

Tween Tween::AnchorPosX(RectTransform* rect, float end, float duration) {
    if (!Check(rect, "AnchorPosX")) return {};
    return Start(ComponentTween<float>(
        rect, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float x) {
            // Reads y afresh at each write, so an X tween and a Y tween can run on one rectangle
            // together: with y at 40, an x of 100 writes (100, 40).
            r.SetAnchoredPosition({x, r.anchoredPosition().y});
        },
        end, duration));
}

Tween Tween::AnchorPosY(RectTransform* rect, float end, float duration) {
    if (!Check(rect, "AnchorPosY")) return {};
    return Start(ComponentTween<float>(
        rect, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float y) {
            // Keeps the current x for the same reason as AnchorPosX keeps y.
            r.SetAnchoredPosition({r.anchoredPosition().x, y});
        },
        end, duration));
}

Tween Tween::Fade(Graphic* graphic, float endAlpha, float duration) {
    if (!Check(graphic, "Fade")) return {};
    // Touches only the alpha channel, so red, green and blue keep whatever other code sets during
    // the fade.
    return Start(ComponentTween<float>(
        graphic, [](Graphic& g) { return g.color.a; }, [](Graphic& g, float a) { g.color.a = a; }, endAlpha,
        duration));
}

Tween Tween::ColorTo(Graphic* graphic, Color end, float duration) {
    if (!Check(graphic, "ColorTo")) return {};
    // Writes all four channels, alpha included, so a Fade running on the same graphic writes to
    // the same alpha.
    return Start(ComponentTween<Color>(
        graphic, [](Graphic& g) { return g.color; }, [](Graphic& g, Color c) { g.color = c; }, end,
        duration));
}

Tween Tween::Fade(CanvasGroup* group, float endAlpha, float duration) {
    if (!Check(group, "Fade")) return {};
    // CanvasGroup::AlphaOf multiplies this alpha into what lies below, so a subtree fades while
    // its graphics keep their own colours.
    return Start(ComponentTween<float>(
        group, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; }, endAlpha,
        duration));
}

} // namespace engine
