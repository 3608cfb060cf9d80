// PathIndicator: bends a spline path with the steering wheel. The path's third point (index
// 2) moves along this object's backward direction by the wheel's input × moveSpeed per second
// (x kept within [minXClamp, maxXClamp]), and returns to where it started whenever the wheel
// is centred.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/spline/SplinePoint.h"

namespace engine {
class SplinePath;
}
class Tirrel_UISteeringWheelController;

class PathIndicator : public engine::MonoBehaviour {
public:
    /// Index of the point that bends.
    static constexpr int kPoint = 2;

    engine::Ref<engine::SplinePath> spline;
    /// Metres per second at full steering.
    float moveSpeed = 3.0f;
    /// Range of the point's local x, metres.
    float minXClamp = -1.0f;
    float maxXClamp = 1.0f;
    /// The steering wheel whose input bends the path.
    engine::Ref<Tirrel_UISteeringWheelController> joystick;
    /// The bending point (the path's point 2, path-local), updated as it moves.
    engine::SplinePoint originalThirdPoint;
    /// Its position at start.
    engine::Vector3 startPos;

    /// Puts the point back where it started.
    void ResetPosition();

protected:
    void Start() override;
    void Update() override;

private:
    void WriteBack();
    bool _ready = false;
};
