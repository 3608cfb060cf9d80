// ChangeVehicle: hands control to another vehicle in the middle of a level. The level
// activates it on the new vehicle; when enabled it points the follow camera at this vehicle,
// makes it the level's vehicle with a new goal, raises its virtual camera and shows the car's
// dashboard (entry 2 of the level's dashboards).
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class VirtualCamera;
}

class ChangeVehicle : public engine::MonoBehaviour {
public:
    /// Priority given to the vehicle's virtual camera.
    static constexpr int kCameraPriority = 20;
    /// The dashboard entry shown for the new vehicle.
    static constexpr int kDashboardEntry = 2;

    /// The new goal.
    engine::Ref<engine::Transform> endPoint;
    engine::Ref<engine::VirtualCamera> virtualCamera;
    /// The follow camera's position offset for this vehicle, metres.
    engine::Vector3 cameraOffset;

protected:
    void OnEnable() override;
};
