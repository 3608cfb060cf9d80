// Rigidbody: puts its object under physics. The body's shape is the compound of the
// colliders on its object and children (children with their own Rigidbody excepted).
// Dynamic bodies write their pose to the Transform after each step; kinematic bodies follow
// the Transform; a Transform moved by code moves (teleports) a dynamic body too.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Quaternion.h"

namespace engine {

namespace detail {
struct BodyHandle;
class PhysicsWorld;
} // namespace detail

/// How AddForce and AddTorque interpret their vector (applied at the next step).
CC_ENUM(ForceMode,
        Force,         ///< N: Δv = f·dt/m
        Acceleration,  ///< m/s²: Δv = f·dt
        Impulse,       ///< N·s: Δv = f/m
        VelocityChange ///< m/s: Δv = f
);

/// Axes frozen by Rigidbody::constraints (bit flags).
CC_ENUM_VALUES(RigidbodyConstraints, int, (None, 0), (FreezePositionX, 2), (FreezePositionY, 4),
               (FreezePositionZ, 8), (FreezeRotationX, 16), (FreezeRotationY, 32), (FreezeRotationZ, 64),
               (FreezePosition, 14), (FreezeRotation, 112), (FreezeAll, 126));
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) | int(b));
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// kg, above 0; default 1.
    float mass = 1.0f;
    /// Linear drag, 1/s: v ← v·(1 − drag·dt) each step, clamped at 0; default 0.
    float drag = 0.0f;
    /// Angular drag, 1/s, applied like drag to the angular velocity; default 0.05.
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved by its Transform (or MovePosition) only; pushes dynamic bodies, feels no force.
    bool isKinematic = false;
    /// Centre of mass in the object's local space, metres; default the object's origin.
    Vector3 centerOfMass;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    /// World velocity of the centre of mass, m/s.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    /// World angular velocity, rad/s.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    /// The centre of mass in world space.
    Vector3 worldCenterOfMass() const;
    /// World velocity of the body at a world point, m/s.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    /// The pose of the body as the physics world sees it (the Transform's after a step).
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Torque about the world axes; N·m (Force), rad/s² (Acceleration), N·m·s (Impulse),
    /// rad/s (VelocityChange).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point: the force at the centre of mass plus its torque.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

    /// Moves the body to the pose at the next step (kinematic bodies sweep there and push
    /// what is in the way; dynamic ones are placed there).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// Engine use: the physics world's record of this body.
    detail::BodyHandle* handle() const { return _handle; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    detail::BodyHandle* _handle = nullptr;
    // State kept while the body is outside a world, and what the world applies next step.
    Vector3 _velocity, _angularVelocity;
    // Per force mode: force and acceleration act over the next step, impulse and velocity
    // change at its start.
    Vector3 _pendingForce, _pendingAccel, _pendingImpulse, _pendingLinear;
    Vector3 _pendingTorque, _pendingAngAccel, _pendingTorqueImpulse, _pendingAngular;
    /// Set by every AddForce/AddTorque: the step looks at the pending values only then.
    bool _pendingAny = false;
    bool _hasMovePosition = false, _hasMoveRotation = false;
    Vector3 _movePosition;
    Quaternion _moveRotation;
    bool _sleepRequest = false, _wakeRequest = false;
};

} // namespace engine
