// VehicleDirectionalLine: the guide line on the ground ahead of (or behind) the vehicle. It is
// a cubic Bezier curve through four control points; the end point p3 moves sideways with the
// vehicle's steer angle (from `min` at full left to `max` at full right) and p2 stays midway
// between p1 and p3, so the line bends the way the vehicle will turn. The curve is sampled at
// steps of `curveAmount` and drawn flat at the line object's own height. Every gear event
// flips the line's mount to the other end of the vehicle.
#pragma once

#include "core/singletons/Singleton.h"
#include "vehicles/guidance/PositionDirection.h"

#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class LineRenderer;
}
class CorvaneCarController;

class VehicleDirectionalLine : public Quellin::Core::Singletons::Singleton<VehicleDirectionalLine> {
public:
    /// Height of the mount above the vehicle's origin, metres.
    static constexpr float kMountHeight = 0.15f;

    /// Steering (-1..1) used for the last curve; the input while `testing`.
    float steer = 0.0f;
    /// Step of the curve parameter between samples (> 0).
    float curveAmount = 0.1f;
    engine::Ref<engine::LineRenderer> lr;
    /// The control points; p3 moves with the steering and p2 follows midway between p1 and p3.
    engine::Ref<engine::Transform> p0, p1, p2, p3;
    /// The sampled curve, world space.
    std::vector<engine::Vector3> curvePoints;
    /// Source of the steer angle (the vehicle's, found in the parents at start when unset).
    engine::Ref<CorvaneCarController> carController;
    /// Offset of p3 at full left and full right steering, metres.
    float min = -1.0f;
    float max = 1.0f;
    /// Optional mount point that ControlPosition copies.
    engine::Ref<engine::Transform> carPoint;
    /// Use `steer` as it is instead of the vehicle's steering.
    bool testing = false;
    /// The line's mount, flipped front/back with the gear.
    engine::Ref<engine::Transform> parent;
    /// Negate p3's offset.
    bool back = false;
    /// Which local axis of p3 carries the offset.
    PositionDirection direction = PositionDirection::X;

    /// Listener of the gear event: flips the mount to the other end (z and yaw negated).
    void ChangeMode(bool forward);
    /// Moves the line to t and makes it t's child.
    void SetPosition(engine::Transform* t);
    /// Copies carPoint's world position and rotation, when carPoint is set.
    void ControlPosition();
    /// (1 - t)^3 p0 + 3 (1 - t)^2 t p1 + 3 (1 - t) t^2 p2 + t^3 p3.
    static engine::Vector3 CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                     engine::Vector3 p2, engine::Vector3 p3);
    /// Places the control points for the current steering.
    void PlaceControlPoints();
    /// Samples the curve into curvePoints and hands them to the line renderer.
    void DrawBezierCurve();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
