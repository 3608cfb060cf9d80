// DashBoards: the dashboard of one level position: the cockpit object to show, the wheel and
// lever models, the axes they turn about and the lever's angles.
#pragma once

#include "game/levels/SteeringDirection.h"

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

struct DashBoards {
    /// Axis the steering-wheel model turns about.
    SteeringDirection direction = SteeringDirection::ZAxis;
    /// Axis the gear-lever model turns about.
    SteeringDirection gearDirection = SteeringDirection::XAxis;
    /// The dashboard object shown for this position.
    engine::Ref<engine::GameObject> dashboard;
    /// The steering-wheel model.
    engine::Ref<engine::Transform> steering;
    /// The gear-lever model.
    engine::Ref<engine::Transform> gearButton;
    /// Lever angle for forward (degrees).
    float gearStartValue = 0.0f;
    /// Lever angle for reverse (degrees).
    float gearEndValue = 0.0f;
};
