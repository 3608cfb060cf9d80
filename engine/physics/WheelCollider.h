// WheelCollider: a ray-cast wheel with suspension, tyre friction and a spinning wheel. It
// belongs to the nearest Rigidbody in its parents and pushes that body each fixed step.
// The wheel's mount is its object's position (plus center); the suspension acts along the
// object's down axis; the wheel rolls along the object's forward axis turned by steerAngle.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelFrictionCurve.h"

namespace engine {

namespace detail {
struct WheelSolver;
}

/// What the wheel touches this step.
struct WheelHit {
    Vector3 point;
    Vector3 normal;
    /// Rolling direction and sideways direction on the ground.
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    /// Suspension force, N.
    float force = 0.0f;
    /// Slips as the friction curves see them (longitudinal ratio; sideways radians).
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Ref<Collider> collider;
};

class WheelCollider : public Collider {
public:
    /// Mount point offset in the object's local space, metres.
    Vector3 center;
    /// m; default 0.5.
    float radius = 0.5f;
    /// kg; sets the spin inertia ½·m·r²; default 20.
    float mass = 20.0f;
    /// Suspension travel, m; default 0.3.
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    /// Damping of the wheel's spin, N·m·s/rad; default 0.25.
    float wheelDampingRate = 0.25f;
    /// Where suspension and tyre forces act, metres above the contact point; default 0.
    float forceAppPointDistance = 0.0f;
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    /// N·m; the sign gives the direction (positive drives forward).
    float motorTorque = 0.0f;
    /// N·m, positive; slows the spin and never reverses it.
    float brakeTorque = 0.0f;
    /// Degrees about the wheel's up axis; positive steers right.
    float steerAngle = 0.0f;

    /// Spin in revolutions per minute (positive rolling forward).
    float rpm() const;
    /// Spin in rad/s.
    float angularVelocity() const { return _omega; }
    bool isGrounded() const { return _grounded; }
    /// The contact of the last step; false when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// The wheel's centre (moved down the suspension to the ground or to full extension) and
    /// rotation (the vehicle's, then the steer, then the spin).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    /// How far the suspension is compressed, metres (0 = fully extended).
    float compression() const { return _compression; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    friend struct detail::WheelSolver;
    float _omega = 0.0f;       // rad/s
    float _spinAngle = 0.0f;   // degrees, wrapped to 0..360
    float _compression = 0.0f; // m
    bool _grounded = false;
    bool _registered = false;
    WheelHit _hit;
    /// GetComponentInParent<Rigidbody>() as of the hierarchy version beside it.
    Rigidbody* _parentBody = nullptr;
    uint64_t _parentBodyVersion = 0;
};

} // namespace engine
