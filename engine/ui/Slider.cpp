/*
 * Keeps one stored number within a range and mirrors it in the anchors of a fill and a handle.
 * Setters go through Set, which clamps, stores, redraws and then notifies; pointer input reaches
 * the same path by way of UpdateDrag and the normalised setter. OnPointerDown has to run before
 * OnDrag, because it fixes the grab offset that each drag step subtracts.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

float Slider::ClampValue(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = Mathf::Round(v);
    return v;
}

// Clamps on reading too, so a change to minValue, maxValue or wholeNumbers takes effect at once
// although _value still holds the older number.
float Slider::value() const {
    return ClampValue(_value);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    // Read before _value is overwritten, and already clamped, so setting 5 on a 0..1 slider that
    // stands at 1 counts as no change.
    float old = value();
    _value = nv;
    UpdateVisuals();
    if (notify && nv != old) Engine::SafeCall("Slider.onValueChanged", [&] { onValueChanged.Invoke(nv); });
}

float Slider::normalizedValue() const {
    // Equal bounds leave no range to divide by, so the fraction is defined as 0.
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(minValue, maxValue, v));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    _value = ClampValue(_value);
    UpdateVisuals();
}

void Slider::Update() {
    Selectable::Update();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 amin = Vector2::zero(), amax = Vector2::one();
        auto* img = fill->gameObject()->GetComponent<Image>();
        if (img && img->type == ImageType::Filled) {
            img->fillAmount = n;
        } else if (reverse()) {
            amin[a] = 1.0f - n;
        } else {
            // At n = 0.25 the fill spans 0..0.25 of its parent along the axis; reversed, it spans
            // 0.75..1.
            amax[a] = n;
        }
        // This runs every frame, so anchors are written only when they differ.
        if (!(fill->anchorMin() == amin)) fill->SetAnchorMin(amin);
        if (!(fill->anchorMax() == amax)) fill->SetAnchorMax(amax);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 amin = Vector2::zero(), amax = Vector2::one();
        float at = reverse() ? 1.0f - n : n;
        // Equal anchors on the axis pin the handle to one point, while 0..1 on the other axis
        // stretches it across the track.
        amin[a] = at;
        amax[a] = at;
        if (!(handle->anchorMin() == amin)) handle->SetAnchorMin(amin);
        if (!(handle->anchorMax() == amax)) handle->SetAnchorMax(amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The track is the handle's parent (or the fill's) whose rectangle spans the range.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.get()) track = CastTo<RectTransform>(h->parent());
    if (!track)
        if (RectTransform* f = fillRect.get()) track = CastTo<RectTransform>(f->parent());
    if (!track) return;
    Vector2 local;
    if (!track->ScreenPointToLocal(e.position, local)) return;
    Rect r = track->rect();
    int a = axis();
    float size = r.size()[a];
    if (size <= 0.0f) return;
    // With a track 200 wide starting at -100, a pointer at 50 and a grab offset of 10 give (50 -
    // 10 + 100) / 200 = 0.7, or 0.3 when reversed.
    float t = Mathf::Clamp01((local - _grabOffset - r.position())[a] / size);
    SetNormalizedValue(reverse() ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerButton::Left) return;
    Selectable::OnPointerDown(e);
    // Clears the offset of an earlier grab, which would otherwise shift a press on the track.
    _grabOffset = Vector2::zero();
    // Grabbing the handle keeps the distance to its centre; a press on the track jumps there.
    RectTransform* h = handleRect.get();
    if (h && h->ContainsScreenPoint(e.position)) {
        Vector2 local;
        if (h->ScreenPointToLocal(e.position, local)) _grabOffset = local - h->rect().center();
    } else {
        UpdateDrag(e);
    }
}

void Slider::OnDrag(const PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerButton::Left) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(const PointerEventData& e) {
    // The value follows the pointer from the first pixel of movement.
    e.useDragThreshold = false;
}

} // namespace engine
