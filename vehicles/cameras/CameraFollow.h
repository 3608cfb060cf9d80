// CameraFollow: on the main camera. Chases the player vehicle with a smooth lag and looks at
// it, every physics step. The level manager sets the vehicle and the follow offset.
#pragma once

#include "engine/core/MonoBehaviour.h"

class CameraFollow : public engine::MonoBehaviour {
public:
    /// The vehicle followed.
    engine::Ref<engine::Transform> carTransform;
    /// Position smoothing rate, per second (fraction of the remaining distance × dt).
    float followSpeed = 2.0f;
    /// Rotation smoothing rate, per second.
    float lookSpeed = 5.0f;
    /// Extra offset of the camera from its initial relation to the vehicle, world axes (m).
    engine::Vector3 _positionOffset;
    /// Offset from the vehicle's position of the point looked at, world axes (m).
    engine::Vector3 _rotationOffset;
    /// Camera and vehicle positions captured 0.1 s after start, and their difference.
    engine::Vector3 initialCameraPosition;
    engine::Vector3 initialCarPosition;
    engine::Vector3 absoluteInitCameraPosition;

    /// Tweens _positionOffset to point over 0.3 s (it moves the camera, despite the name).
    void RotateCamera(engine::Vector3 point);

protected:
    void Start() override;
    void FixedUpdate() override;
};
