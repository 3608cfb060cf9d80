/*
 * Turns pointer samples into the UI events that components handle. Process keeps one State per
 * pointer id and, for each sample, raycasts the scene, then runs Press, Release, EnterExit and
 * Drag in that order, all reading and changing the same PointerEventData. The templates at the top
 * find the receiving object by walking up the parents and send to its enabled handlers. Pointers
 * absent from the samples are released and forgotten at the end of Process.
 */
#include "engine/ui/PointerRouter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiScene.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {

GameObject* ParentObject(GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Behaviours can be disabled by themselves; other components count as soon as their object is
// active.
bool Receives(Component* c) {
    if (auto* b = CastTo<Behaviour>(c)) return b->isActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}

/// Sends an event to every enabled handler of H on go; true when there was one.
template <class H, class F> bool Execute(GameObject* go, F&& send) {
    if (!go || !go->activeInHierarchy()) return false;
    // The receivers are gathered before any is called, because a handler may add or destroy
    // components while the event is being sent.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (CastTo<H>(c.get()) && Receives(c.get())) targets.emplace_back(c.get());
    for (auto& t : targets) {
        Component* c = t.get();
        if (!c) continue; // destroyed by an earlier handler
        H* h = CastTo<H>(c);
        Engine::SafeCall("UI event", [&] { send(*h); });
    }
    return !targets.empty();
}

/// The first object from go upwards with an enabled handler of H.
template <class H> GameObject* HandlerOf(GameObject* go) {
    for (; go; go = ParentObject(go)) {
        // An inactive object is passed over, but the walk goes on to its parents.
        if (!go->activeInHierarchy()) continue;
        for (const auto& c : go->components())
            if (CastTo<H>(c.get()) && Receives(c.get())) return go;
    }
    return nullptr;
}

/// Sends to the first object from go upwards that handles H; returns it.
template <class H, class F> GameObject* ExecuteHierarchy(GameObject* go, F&& send) {
    GameObject* target = HandlerOf<H>(go);
    if (target) Execute<H>(target, send);
    return target;
}

constexpr float kDoubleClickTime = 0.3f;

} // namespace

void PointerRouter::Process(const std::vector<PointerSample>& samples, const UiScene& scene,
                            int dragThreshold, float time) {
    std::set<int> seen;
    for (const PointerSample& sample : samples) {
        seen.insert(sample.pointerId);
        // Has to be read before the next line, which creates the entry. A new or freshly pressed
        // pointer gets no delta, so a finger landing far from the last position is not taken for
        // movement.
        bool known = _pointers.count(sample.pointerId) > 0;
        State& s = _pointers[sample.pointerId];
        PointerEventData& d = s.data;
        d.pointerId = sample.pointerId;
        d.button = sample.button;
        d.delta = known && !sample.pressed ? sample.position - d.position : Vector2::zero();
        d.position = sample.position;
        d.pointerCurrentRaycast = scene.Raycast(sample.position);
        GameObject* over = d.pointerCurrentRaycast.gameObject.get();
        const bool touch = sample.pointerId >= 0;

        // A sample may be both pressed and released; running both in this order lets a quick tap
        // still click.
        if (sample.pressed) Press(s, over, time);
        if (sample.released) {
            Release(s, over);
            if (touch) {
                // A lifted finger leaves whatever it was over.
                EnterExit(s, nullptr);
                _pointers.erase(sample.pointerId);
                // The erase ended the life of s and d, so nothing further may be done with this
                // sample.
                continue;
            }
        }
        // After a mouse release the drag object is already reset, so Drag does nothing.
        EnterExit(s, over);
        Drag(s, dragThreshold);
    }
    // Pointers that vanished without a release (input reset, a lost touch) end here.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        // With no object under the pointer, the press still gets pointer up and a running drag its
        // end, but neither click nor drop is sent.
        Release(it->second, nullptr);
        EnterExit(it->second, nullptr);
        it = _pointers.erase(it);
    }
}

void PointerRouter::Press(State& s, GameObject* over, float time) {
    PointerEventData& d = s.data;
    d.eligibleForClick = true;
    d.delta = Vector2::zero();
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // Enter is sent before down, which matters for a touch that was over nothing until now.
    if (d.pointerEnter.get() != over) EnterExit(s, over);

    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // No down handler: the press still counts for a click handler above the element.
    if (!pressed) pressed = HandlerOf<IPointerClickHandler>(over);
    // Counts presses on the same object less than 0.3 seconds apart. Presses at 1.0, 1.2 and 1.4
    // count 1, 2 and 3, as clickTime moves with every press; a third at 1.6 would start again at
    // 1. lastPress is kept apart because Release clears pointerPress.
    if (pressed && pressed == s.lastPress.get() && time - d.clickTime < kDoubleClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = time;
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    s.lastPress = pressed;

    // The object with the drag handler is chosen now and kept for the whole press, wherever the
    // pointer goes later.
    GameObject* drag = HandlerOf<IDragHandler>(over);
    d.pointerDrag = drag;
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void PointerRouter::Release(State& s, GameObject* over) {
    PointerEventData& d = s.data;
    GameObject* press = d.pointerPress.get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = HandlerOf<IPointerClickHandler>(over);
    GameObject* drag = d.pointerDrag.get();
    // A click needs the release to resolve to the object that was pressed. Drop is only tried when
    // no click is due, and pointer up comes before both.
    if (press && press == clickHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    else if (drag && d.dragging)
        ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(d); });
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    // Read again, since the handlers above may have destroyed the dragged object. End drag comes
    // after drop.
    drag = d.pointerDrag.get();
    if (drag && d.dragging) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag.Reset();
}

void PointerRouter::Drag(State& s, int dragThreshold) {
    PointerEventData& d = s.data;
    GameObject* drag = d.pointerDrag.get();
    if (!drag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        float t = float(dragThreshold);
        // Distance is measured from where the press began, squared to avoid a root: with a
        // threshold of 10, an offset of (6, 8) gives 100 and starts the drag. Slow movement
        // therefore adds up over frames.
        if (!d.useDragThreshold || (d.pressPosition - d.position).sqrMagnitude() >= t * t) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            // Set after the event, so begin drag handlers still see dragging as false.
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // Dragging something other than what was pressed ends that press without a click.
    GameObject* press = d.pointerPress.get();
    // A button inside a draggable list gets pointer up here and no click later. When the pressed
    // object is itself the one dragged, the press stays and may still click.
    if (press && press != d.pointerDrag.get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    // Fetched again because the begin drag or pointer up handlers may have destroyed it.
    if ((drag = d.pointerDrag.get())) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void PointerRouter::EnterExit(State& s, GameObject* newEnter) {
    PointerEventData& d = s.data;
    GameObject* old = d.pointerEnter.get();
    // When the old element is gone there is no parent chain to walk, so the recorded hovered list
    // says who must be told. The new element's whole chain is entered afterwards.
    if (!newEnter || !old) {
        // Leave everything that was hovered, innermost first.
        auto hovered = s.hovered;
        s.hovered.clear();
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
            Execute<IPointerExitHandler>(it->get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
        if (!newEnter) {
            d.pointerEnter.Reset();
            return;
        }
        old = nullptr;
    }
    if (old == newEnter) return;
    // The nearest object above both stays entered; below it, exits then enters.
    GameObject* common = nullptr;
    // Moving between two buttons of one panel finds the panel: the first button exits, the second
    // enters, and the panel hears nothing. Moving from a parent to its child finds the parent
    // itself, so only the child enters.
    if (old)
        for (GameObject* a = old; a && !common; a = ParentObject(a))
            for (GameObject* b = newEnter; b; b = ParentObject(b))
                if (a == b) {
                    common = a;
                    break;
                }
    if (old)
        for (GameObject* t = old; t && t != common; t = ParentObject(t)) {
            Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
            std::erase_if(s.hovered, [t](const Ref<GameObject>& r) { return r.get() == t || !r; });
        }
    // Changed between the two rounds, so exit handlers still see the old element and enter
    // handlers the new one.
    d.pointerEnter = newEnter;
    std::vector<GameObject*> entering;
    for (GameObject* t = newEnter; t && t != common; t = ParentObject(t))
        entering.push_back(t);
    for (GameObject* t : entering) {
        Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
        // Recorded whether or not the object handles enter, because it may have an exit handler
        // alone.
        s.hovered.emplace_back(t);
    }
}

// The result should not be kept across Process, which erases lifted touches and pointers missing
// from the samples.
const PointerEventData* PointerRouter::Find(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second.data;
}

// Includes mouse pointers that merely hover, as their entries outlast a release while they are
// still sampled.
std::vector<const PointerEventData*> PointerRouter::pointers() const {
    std::vector<const PointerEventData*> out;
    for (auto& [id, s] : _pointers)
        out.push_back(&s.data);
    return out;
}

} // namespace engine
