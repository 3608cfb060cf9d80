// EventSystem: routes pointers to the UI. Each frame every pointer is hit-tested against the
// canvases (highest sort order first, then the last-drawn element) and the topmost raycast
// target under it receives, through the handler interfaces of PointerEvents.h:
//   enter / exit  as the pointer moves onto and off elements (touches: on press and release)
//   down          on press, to the first object up from the hit element that handles it
//   up            on release, to the object that received down
//   click         on release, when that object is also the click handler under the pointer
//   begin drag    once the pointer has moved pixelDragThreshold pixels after a press,
//   drag          on every move from then on, to the first drag handler up from the press,
//   end drag      on release; drop to the element under the pointer
// The routing runs at the start of every frame (after input) whether or not a scene holds
// an EventSystem component; the component carries the settings and the queries below.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace engine {

class EventSystem : public Behaviour {
public:
    ~EventSystem() override;

    /// Pixels the pointer must move after a press before a drag begins.
    int pixelDragThreshold = 10;

    /// The enabled event system most recently enabled; nullptr when there is none (the
    /// routing then uses the default settings).
    static EventSystem* current();
    /// Whether some pointer (any touch, or the mouse) is over a UI raycast target now.
    static bool IsPointerOverGameObject();
    /// Whether that pointer (a touch's finger id; -1 the mouse) is over one.
    static bool IsPointerOverGameObject(int pointerId);
    /// Every raycast target under the screen point, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    /// The pointer's state as the UI last saw it; nullptr for a pointer it does not know.
    static const PointerEventData* GetPointerEventData(int pointerId);
    /// The drag threshold in effect.
    static int dragThreshold();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
