// Pointer events of the UI: the data each event carries and the handler interfaces that
// components implement to receive them. The event system sends an event to the first object,
// walking up from the element under the pointer, that has an enabled component implementing
// the handler; every such component on that object receives it.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

/// Which mouse button made the event (touches are Left).
enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

/// The element a raycast found under the pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;
    /// Screen position tested, pixels, origin bottom left.
    Vector2 screenPosition;
    /// Sort order of the canvas the element draws in.
    int sortingOrder = 0;
    /// Draw order inside that canvas (higher is on top).
    int depth = 0;
    bool isValid() const { return gameObject.alive(); }
};

/// One pointer's state, handed to every pointer handler.
struct PointerEventData {
    /// Touch finger id; -1 for the left mouse button (-2 right, -3 middle).
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    /// Current screen position and movement since the last frame, pixels.
    Vector2 position;
    Vector2 delta;
    /// Where the current press began.
    Vector2 pressPosition;
    /// Unscaled time of the last click and the number of clicks in a quick succession.
    float clickTime = 0.0f;
    int clickCount = 0;
    /// A drag is under way (begin drag was sent).
    bool dragging = false;
    /// The press can still become a click.
    bool eligibleForClick = false;
    /// Begin drag waits until the pointer has moved the drag threshold. A handler of
    /// OnInitializePotentialDrag may switch it off for this press (so it is mutable).
    mutable bool useDragThreshold = true;

    /// The element under the pointer (enter/exit target).
    Ref<GameObject> pointerEnter;
    /// The object that received pointer down (or would receive the click).
    Ref<GameObject> pointerPress;
    /// The element that was hit when the press began, whether or not it handles it.
    Ref<GameObject> rawPointerPress;
    /// The object receiving drag events for this press.
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    /// Screen position as a 3D point (z = 0), for code that works with world positions.
    Vector3 position3() const { return {position.x, position.y, 0.0f}; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

// Handler interfaces. A component derives from the ones it wants (besides MonoBehaviour).
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
/// Down and up on the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
/// Sent on press to the object that would receive the drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};
/// Sent on release after a drag to the element under the pointer.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(const PointerEventData& eventData) = 0;
};

} // namespace engine
