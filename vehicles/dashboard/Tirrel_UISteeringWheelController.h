// Tirrel_UISteeringWheelController: the on-screen steering wheel's state. The player car reads
// whether the wheel is held and its input; the level manager sets, per level, the dashboard's
// wheel model and the axis it turns about.
#pragma once

#include "game/levels/SteeringDirection.h"

#include "engine/core/MonoBehaviour.h"

class Tirrel_UISteeringWheelController : public engine::MonoBehaviour {
public:
    /// -1 (full left) to 1 (full right).
    float input = 0.0f;
    /// The wheel is held.
    bool steeringWheelPressed = false;
    /// The 3D wheel model, and how it turns (set per level).
    engine::Ref<engine::Transform> _steeringWheel;
    SteeringDirection steeringDirection = SteeringDirection::XAxis;

    bool isSteeringWheelPressed() const { return steeringWheelPressed; }
};
