// Button: a control that runs its onClick list when the pointer goes down and up on it while
// it is interactable. Designers wire calls in the scene; code adds and removes listeners.
#pragma once

#include "engine/core/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    /// Run on every click, designer calls first, then code listeners in the order added.
    EventList onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
    /// Clicks the button from code (when it is active and interactable).
    void Press();
};

} // namespace engine
