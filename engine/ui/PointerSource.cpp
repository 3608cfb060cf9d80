#include "engine/ui/PointerSource.h"

#include "engine/input/Input.h"

namespace engine {

void InputPointerSource::Poll(std::vector<PointerSample>& out) {
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        PointerSample s;
        s.pointerId = t.fingerId;
        s.position = t.position;
        s.pressed = t.phase == TouchPhase::Began;
        s.released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        out.push_back(s);
    }
    // While the mouse doubles as touch 0 it is already in the list; otherwise it is a pointer
    // of its own, present all the time (hover) and pressing with its left button.
    if (!Input::mouseAsTouch()) {
        PointerSample s;
        s.pointerId = -1;
        Vector3 p = Input::mousePosition();
        s.position = {p.x, p.y};
        s.pressed = Input::GetMouseButtonDown(0);
        s.released = Input::GetMouseButtonUp(0);
        out.push_back(s);
    }
}

} // namespace engine
