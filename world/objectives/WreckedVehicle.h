// WreckedVehicle: marks a vehicle that the crane can lift, with that vehicle's settings for
// the crane's hooking sequence.
#pragma once

#include "engine/core/MonoBehaviour.h"

class WreckedVehicle : public engine::MonoBehaviour {
public:
    /// The point the crane arm and jaw turn and reach towards.
    engine::Ref<engine::Transform> targetPos;
    /// Local height the jaws close to around this vehicle.
    float jawRetractPos = 0.0f;
    /// Local sideways position the hook extenders pull in to.
    float hookRetractPos = 0.0f;
    /// Vertical scale of the hook bars while they hold this vehicle.
    float barRetractPos = 1.0f;
    /// Local height of the jaw's holding point while it carries this vehicle.
    float vehicleYPos = 0.0f;
};
