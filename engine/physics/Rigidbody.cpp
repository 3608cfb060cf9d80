/*
 * Gives game code a handle on a simulated body without touching Bullet's step directly. Enabling
 * and disabling register the component with the current physics world, if there is one. Velocity
 * calls act on the Bullet body at once when it exists and otherwise on stored fields, while
 * forces, moves and sleep or wake calls are only recorded here for the world to apply at its next
 * step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Without this, a body that still has a record would leave the world pointing at a destroyed
    // component.
    if (_handle)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(this);
}

static btRigidBody* BodyOf(const Rigidbody* rb) {
    // Null until the world has both a record and a Bullet body, so each caller needs a fallback.
    detail::BodyHandle* h = rb->handle();
    return h && h->body ? h->body.get() : nullptr;
}

// The body for a reader of its Bullet pose.
static btRigidBody* PosedBodyOf(const Rigidbody* rb) {
    btRigidBody* b = BodyOf(rb);
    // Only results that depend on the centre of mass position need this; plain velocity reads go
    // through BodyOf.
    if (b) detail::EnsurePosed(*rb->handle());
    return b;
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = BodyOf(this)) return FromBt(b->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
    // Stored even when the kinematic check below returns early.
    _velocity = v;
    if (btRigidBody* b = BodyOf(this)) {
        if (_handle->appliedKinematic) return;
        b->setLinearVelocity(ToBt(v));
        // A zero velocity does not wake a sleeping body.
        if (v.sqrMagnitude() > 0) b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = BodyOf(this)) return FromBt(b->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    _angularVelocity = w;
    if (btRigidBody* b = BodyOf(this)) {
        if (_handle->appliedKinematic) return;
        b->setAngularVelocity(ToBt(w));
        if (w.sqrMagnitude() > 0) b->activate(true);
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = PosedBodyOf(this)) return FromBt(b->getCenterOfMassPosition());
    return transform()->TransformPoint(centerOfMass);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (btRigidBody* b = PosedBodyOf(this))
        return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
    // Adds ω × r: spin (0, 2, 0) at offset (1, 0, 0) contributes (0, 0, -2).
    return _velocity + Vector3::Cross(_angularVelocity, worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    // Dropped, not queued: turning isKinematic off later does not bring the force back.
    if (isKinematic) return;
    _pendingAny = true;
    switch (mode) {
    case ForceMode::Force:
        // Calls between steps add up, separately per mode.
        _pendingForce += f;
        break;
    case ForceMode::Acceleration:
        _pendingAccel += f;
        break;
    case ForceMode::Impulse:
        _pendingImpulse += f;
        break;
    case ForceMode::VelocityChange:
        _pendingLinear += f;
        break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
    AddForce(transform()->TransformDirection(f), mode);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    if (isKinematic) return;
    _pendingAny = true;
    switch (mode) {
    case ForceMode::Force:
        _pendingTorque += t;
        break;
    case ForceMode::Acceleration:
        _pendingAngAccel += t;
        break;
    case ForceMode::Impulse:
        _pendingTorqueImpulse += t;
        break;
    case ForceMode::VelocityChange:
        _pendingAngular += t;
        break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) {
    AddTorque(transform()->TransformDirection(t), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
    AddForce(f, mode);
    // A force (0, 0, 10) applied 2 m along +x of the centre gives torque (0, -20, 0).
    AddTorque(Vector3::Cross(p - worldCenterOfMass(), f), mode);
}

void Rigidbody::MovePosition(Vector3 p) {
    _hasMovePosition = true;
    // Unlike forces, a later call replaces the earlier target.
    _movePosition = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    _hasMoveRotation = true;
    _moveRotation = q.normalized();
}

void Rigidbody::Sleep() {
    _sleepRequest = true;
    // Sleep and WakeUp clear each other's flag, so the last call wins.
    _wakeRequest = false;
}

void Rigidbody::WakeUp() {
    _wakeRequest = true;
    _sleepRequest = false;
}

bool Rigidbody::IsSleeping() const {
    // A pending request outranks Bullet's state, so the answer reflects Sleep or WakeUp before the
    // step runs.
    if (btRigidBody* b = BodyOf(this))
        return !_wakeRequest && (_sleepRequest || b->getActivationState() == ISLAND_SLEEPING);
    return _sleepRequest;
}

} // namespace engine
