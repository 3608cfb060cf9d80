// GearController: the gear lever control. The player car reads Forward; the level manager
// sets, per level, the lever model, the axis it turns about and its forward and reverse
// angles.
#pragma once

#include "game/levels/SteeringDirection.h"

#include "engine/core/MonoBehaviour.h"

class GearController : public engine::MonoBehaviour {
public:
    /// The lever's axis, the lever model, and its angles in degrees for forward and reverse
    /// (set per level).
    SteeringDirection gearDirection = SteeringDirection::XAxis;
    engine::Ref<engine::Transform> _shifter;
    float startValue = 0.0f;
    float endValue = 0.0f;
    /// The gear: true for forward, false for reverse.
    bool _forward = true;

    bool Forward() const { return _forward; }
};
