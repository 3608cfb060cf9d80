// CorvaneTouchInput: an on-screen button's held state. ButtonDown and ButtonUp are bound in
// the scene to the button's pointer-down and pointer-up events; while held, the button can
// shrink a little.
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {
class RectTransform;
}

class CorvaneTouchInput : public engine::MonoBehaviour {
public:
    /// Shrink the button while it is held.
    bool changeScaleOnPressed = false;
    /// Whether the button is held.
    bool buttonPressed = false;
    /// The button's own rectangle transform, found at start.
    engine::Ref<engine::RectTransform> rectTransform;
    /// The button's local scale at start.
    engine::Vector3 initialScale;
    /// Scale factor while held; default 0.85.
    float scaleDownMultiplier = 0.85f;

    void ButtonDown();
    void ButtonUp();

protected:
    void Start() override;
};
