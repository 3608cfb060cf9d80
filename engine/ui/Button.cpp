/*
 * Turns left clicks and direct Press calls into runs of onClick, both passing the
 * active-and-interactable test in Press.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Engine::SafeCall("Button.onClick", [this] { onClick.Invoke(); });
}

} // namespace engine
