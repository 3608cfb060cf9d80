// HintPointer: keeps a hint (a hand, an arrow) over a UI element of the scene that moves at
// run time, such as the steering wheel's touch area, which follows the dashboard model. The
// element is found by its object's name when the hint starts, so that a hint template can
// point into the scene it is placed in.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"

#include <string>

class HintPointer : public engine::MonoBehaviour {
public:
    /// The name of the object pointed at (an active object of the scene).
    std::string targetName;
    /// Canvas units from the target's pivot to the hint's.
    engine::Vector2 offset;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> _target;
    bool _reported = false;
};
