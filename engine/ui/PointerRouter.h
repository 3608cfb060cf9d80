// PointerRouter: the per-pointer state machine behind EventSystem (press, click, drag,
// hover), fed with one frame's pointer samples and hit tests. Internal to engine/ui.
#pragma once

#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerSource.h"

#include <map>
#include <vector>

namespace engine {

class UiScene;

class PointerRouter {
public:
    /// Routes this frame's samples; pointers that no longer appear are released.
    void Process(const std::vector<PointerSample>& samples, const UiScene& scene, int dragThreshold,
                 float time);
    const PointerEventData* Find(int pointerId) const;
    /// Pointers known now (touches being held, the mouse).
    std::vector<const PointerEventData*> pointers() const;
    void Clear() { _pointers.clear(); }

private:
    struct State {
        PointerEventData data;
        Ref<GameObject> lastPress;
        std::vector<Ref<GameObject>> hovered;
    };
    void Press(State& s, GameObject* over, float time);
    void Release(State& s, GameObject* over);
    void Drag(State& s, int dragThreshold);
    void EnterExit(State& s, GameObject* newEnter);
    std::map<int, State> _pointers;
};

} // namespace engine
