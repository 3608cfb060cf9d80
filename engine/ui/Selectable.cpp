/*
 * Turns pointer events and the interactable flags into one visual state and shows it on the target
 * graphic, as a colour tint or a swapped sprite. The pointer handlers only set or clear two flags
 * and call ApplyState, which works the state out afresh and records it. Update compares that
 * record with the current state, so changes that arrive without an event are shown as well.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

// Falls back to a Graphic on the same object only when none was assigned, so a target set
// beforehand is kept.
void Selectable::Awake() {
    if (!targetGraphic.IsAssigned())
        if (auto* g = GetComponent<Graphic>()) targetGraphic = g;
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(transform());
}

Image* Selectable::image() const {
    return CastTo<Image>(targetGraphic.get());
}

// The order of the tests is the priority. A press that slides off the control stays Pressed until
// the pointer goes up, since _pointerDown is tested before _pointerInside; losing interactability
// overrides both.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Starts from cleared flags, so a press or hover from before cannot linger, and shows the state
// without a fade.
void Selectable::OnEnable() {
    _pointerDown = false;
    _pointerInside = false;
    ApplyState(true);
}

void Selectable::OnDisable() {
    _pointerDown = false;
    _pointerInside = false;
    // Leave the graphic as it looks without the control.
    if (Graphic* g = targetGraphic.get()) g->CrossFadeColor(Color::white(), 0.0f, true, true);
    if (Image* img = image()) img->overrideSprite.reset();
    // The graphic no longer shows _appliedState, so the record is marked as void.
    _applied = false;
}

void Selectable::Update() {
    // Catches changes of interactable and of canvas groups, which have no notification.
    if (!_applied || currentSelectionState() != _appliedState) ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
    SelectionState s = currentSelectionState();
    // Recorded before the switch, so that a missing graphic or a transition without visuals does
    // not make Update apply the state again every frame.
    _appliedState = s;
    _applied = true;
    switch (transition) {
    case SelectableTransition::ColorTint: {
        Graphic* g = targetGraphic.get();
        if (!g) return;
        Color c = s == SelectionState::Disabled      ? colors.disabledColor
                  : s == SelectionState::Pressed     ? colors.pressedColor
                  : s == SelectionState::Highlighted ? colors.highlightedColor
                  : s == SelectionState::Selected    ? colors.selectedColor
                                                     : colors.normalColor;
        g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
        return;
    }
    case SelectableTransition::SpriteSwap: {
        Image* img = image();
        if (!img) return;
        // Normal yields null, which removes the sprite left by the previous state.
        img->overrideSprite = s == SelectionState::Disabled      ? spriteState.disabledSprite
                              : s == SelectionState::Pressed     ? spriteState.pressedSprite
                              : s == SelectionState::Highlighted ? spriteState.highlightedSprite
                              : s == SelectionState::Selected    ? spriteState.selectedSprite
                                                                 : nullptr;
        return;
    }
    default:
        return;
    }
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    _pointerDown = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    _pointerDown = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _pointerInside = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _pointerInside = false;
    ApplyState(false);
}

} // namespace engine
