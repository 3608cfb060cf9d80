/*
 * Turns pointer events on the buttons into axis and hook readings, which the boom and the hook
 * poll through the pad enabled last.
 */
#include "vehicles/tow/TowPad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

using namespace engine;

void TowPadButton::OnPointerDown(const PointerEventData&) {
    held = true;
    pressedFrame = Time::frameCount();
}

void TowPadButton::OnPointerUp(const PointerEventData&) {
    held = false;
}

void TowPad::OnEnable() {
    _active = this;
}

void TowPad::OnDisable() {
    // A pad that another has replaced must not clear the newer one.
    if (_active.get() == this) _active = nullptr;
}

float TowPad::Axis(std::string_view axis) {
    TowPad* pad = Active();
    if (!pad) return 0.0f;
    float sum = 0.0f;
    for (TowPadButton* b : pad->gameObject()->GetComponentsInChildren<TowPadButton>())
        if (b->held && b->axis == axis) sum += b->value;
    // Opposite buttons cancel out: 1 and -1 give 0.
    return Mathf::Clamp(sum, -1.0f, 1.0f);
}

bool TowPad::HookPressed() {
    TowPad* pad = Active();
    if (!pad) return false;
    // The frame check makes a press count in one frame only, however long the button is held.
    for (TowPadButton* b : pad->gameObject()->GetComponentsInChildren<TowPadButton>())
        if (b->axis.empty() && b->pressedFrame == Time::frameCount()) return true;
    return false;
}
