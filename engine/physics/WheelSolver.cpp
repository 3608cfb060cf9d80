// The wheels' fixed step: suspension, tyre friction and wheel spin, applied to the body as
// impulses before Bullet integrates it.
//
// Per body, first every wheel casts its ray and pushes with its suspension, then every
// grounded wheel applies its tyre impulses in turn (each sees the velocity its predecessors
// left, like one pass of a sequential-impulse solver, in an order that flips every step).
//
// The friction curves give the force at a slip. At speed that force is what is applied. At
// low speed the curves are stiff (the slips divide by at least 1 m/s, so a small velocity
// error already asks for the full grip), and applying their force for a whole 20 ms step
// would overshoot and reverse the contact velocity every step (a 50 Hz shake, a creep). So
// each impulse is also limited to the one that brings the contact velocity to zero within
// the step, computed with the effective mass at the contact. Near rest the tyre can hold
// with up to its peak grip (static friction), so a car parked on a slope stays put. The
// brake either holds the wheel still (when its torque can stop the spin and resist the
// ground's pull this step) or slips at its full torque against the spin.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace engine::detail {

namespace {
// Below this contact speed (m/s) the tyre may hold with its peak grip.
constexpr float kHoldSpeed = 0.5f;
constexpr int kIgnoreRaycastLayer = 2;

struct WheelRay : btCollisionWorld::RayResultCallback {
    const btCollisionObject* self;
    btVector3 from, to;
    btVector3 normal;
    ColliderHandle* collider = nullptr;

    // GJK casts stay exact on large boxes (the default sub-simplex cast drifts by centimetres).
    WheelRay(const btCollisionObject* self_, btVector3 from_, btVector3 to_)
        : self(self_), from(from_), to(to_) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        return obj->getUserPointer() != nullptr;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* owner = static_cast<ObjectOwner*>(r.m_collisionObject->getUserPointer());
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderHandle* h = owner && owner->collider
                                ? owner->collider
                                : PhysicsWorld::ResolveHandle(r.m_collisionObject, child);
        if (!h || LayerOf(h) == kIgnoreRaycastLayer) return m_closestHitFraction;
        btScalar fraction = r.m_hitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        PhysicsWorld::RefineBoxHit(r.m_collisionObject, child, from, to, fraction, n);
        if (fraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = fraction;
        m_collisionObject = r.m_collisionObject;
        normal = n;
        collider = h;
        return fraction;
    }
};

struct Contact {
    WheelCollider* wheel;
    bool grounded = false;
    btVector3 point, normal, up, forward, appPoint;
    btRigidBody* ground = nullptr; // a dynamic body under the wheel, pushed back
    ColliderHandle* hitCollider = nullptr;
    float load = 0.0f;        // N
    float compression = 0.0f; // m
    float rate = 0.0f;        // m/s, positive while compressing
    // The tyre's working state through the iterations.
    bool tyre = false;
    btVector3 fwd, side;
    float radius = 0, inertia = 0, omega0 = 0, brake = 0, brakeCap = 0;
    float capLong = 0, capLat = 0, denomLong = 0, denomLat = 0;
    float longSlip = 0, latSlip = 0;
    bool locked = false;
    float accLong = 0, accLat = 0; // impulses applied so far this step
};

btVector3 GroundVelocity(const btRigidBody* ground, const btVector3& p) {
    return ground ? ground->getVelocityInLocalPoint(p - ground->getCenterOfMassPosition())
                  : btVector3(0, 0, 0);
}

void Push(btRigidBody* body, btRigidBody* ground, const btVector3& impulse, const btVector3& at) {
    body->applyImpulse(impulse, at - body->getCenterOfMassPosition());
    if (ground) {
        ground->applyImpulse(-impulse, at - ground->getCenterOfMassPosition());
        ground->activate(true);
    }
}

float Denominator(const btRigidBody* body, const btRigidBody* ground, const btVector3& at,
                  const btVector3& dir) {
    float d = float(body->computeImpulseDenominator(at, dir));
    if (ground) d += float(ground->computeImpulseDenominator(at, dir));
    return d;
}

float Sign(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}
} // namespace

struct WheelSolver {
    static void Step(BodyHandle& b, float dt, btDiscreteDynamicsWorld& world, bool reverse);
    static void CastSuspension(Contact& c, btRigidBody* body, btDiscreteDynamicsWorld& world);
    static void PushSuspension(Contact& c, btRigidBody* body, float dt);
    static void PrepareTyre(Contact& c, btRigidBody* body, const btVector3& gravityStep, float dt);
    static void SolveTyre(Contact& c, btRigidBody* body, const btVector3& gravityStep);
    static void FinishTyre(Contact& c, float dt);
    static void FreeSpin(WheelCollider* w, float dt);
};

// Passes over the wheels per step: each pass corrects what the others changed (one pass
// leaves a braked car on a 10 % slope sliding at 2 mm/s; four hold it still).
constexpr int kTyreIterations = 4;

void WheelStepBody(BodyHandle& b, float dt, btDiscreteDynamicsWorld& world, bool reverse) {
    WheelSolver::Step(b, dt, world, reverse);
}

void WheelSolver::Step(BodyHandle& b, float dt, btDiscreteDynamicsWorld& world, bool reverse) {
    btRigidBody* body = b.body.get();
    if (b.appliedKinematic) {
        for (WheelCollider* w : b.wheels) {
            w->_grounded = false;
            FreeSpin(w, dt);
        }
        return;
    }
    // Every strut measures its compression rate before any of them pushes: a rate read
    // after another wheel's push would count that push as suspension motion, and the body
    // would settle tilted by the order of its wheels.
    std::vector<Contact> contacts(b.wheels.size());
    for (size_t i = 0; i < b.wheels.size(); ++i) {
        contacts[i].wheel = b.wheels[i];
        CastSuspension(contacts[i], body, world);
    }
    for (Contact& c : contacts)
        if (c.grounded) PushSuspension(c, body, dt);
    btVector3 gravityStep = b.rigidbody->useGravity ? ToBt(Physics::gravity()) * dt : btVector3(0, 0, 0);
    for (Contact& c : contacts) {
        if (c.grounded) PrepareTyre(c, body, gravityStep, dt);
        if (!c.tyre) FreeSpin(c.wheel, dt);
    }
    // Each wheel sees what the ones before it did; the order flips every step so that the
    // first wheel's head start does not add up to a pull to one side.
    for (int it = 0; it < kTyreIterations; ++it)
        for (size_t k = 0; k < contacts.size(); ++k) {
            Contact& c = contacts[reverse ? contacts.size() - 1 - k : k];
            if (c.tyre) SolveTyre(c, body, gravityStep);
        }
    for (Contact& c : contacts)
        if (c.tyre) FinishTyre(c, dt);
}

void WheelSolver::CastSuspension(Contact& c, btRigidBody* body, btDiscreteDynamicsWorld& world) {
    WheelCollider* w = c.wheel;
    Transform* t = w->transform();
    Quaternion rot = t->rotation();
    Vector3 up = rot * Vector3::up();
    Vector3 mount = t->TransformPoint(w->center);
    float radius = std::max(w->radius, 1e-3f);
    float travel = std::max(w->suspensionDistance, 0.0f);
    float length = travel + radius;

    btVector3 from = ToBt(mount), to = ToBt(mount - up * length);
    WheelRay ray(body, from, to);
    RayTest(world, from, to, ray);
    if (!ray.hasHit()) {
        w->_grounded = false;
        w->_compression = 0.0f;
        w->_hit = WheelHit{};
        return;
    }
    c.grounded = true;
    c.up = ToBt(up);
    c.normal = ray.normal.normalized();
    c.point = from.lerp(to, ray.m_closestHitFraction);
    c.appPoint = c.point + c.normal * w->forceAppPointDistance;
    if (btRigidBody* g = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject)))
        if (g->getInvMass() > 0) c.ground = g;
    Quaternion steered = rot * Quaternion::AngleAxis(w->steerAngle, Vector3::up());
    c.forward = ToBt(steered * Vector3::forward());

    c.compression = length - float(ray.m_closestHitFraction) * length;
    btVector3 vRel = body->getVelocityInLocalPoint(c.appPoint - body->getCenterOfMassPosition()) -
                     GroundVelocity(c.ground, c.appPoint);
    // Compression grows while the mount moves down towards the ground.
    c.rate = -float(vRel.dot(c.up));
    c.hitCollider = ray.collider;
}

void WheelSolver::PushSuspension(Contact& c, btRigidBody* body, float dt) {
    WheelCollider* w = c.wheel;
    float travel = std::max(w->suspensionDistance, 0.0f);
    const JointSpring& s = w->suspensionSpring;
    float springImpulse = (c.compression - travel * s.targetPosition) * s.spring * dt;
    // The damper never more than stops the compression motion within the step (it would
    // otherwise shake a light body at the step rate).
    float stopImpulse = std::fabs(c.rate) / Denominator(body, c.ground, c.appPoint, c.normal);
    float damperImpulse = Mathf::Clamp(c.rate * s.damper * dt, -stopImpulse, stopImpulse);
    float impulse = std::max(0.0f, springImpulse + damperImpulse);
    // The ground pushes along its normal: a tilted strut must not drive the car sideways
    // (its sideways share goes through the suspension arms, which the tyre model covers).
    Push(body, c.ground, c.normal * impulse, c.appPoint);
    c.load = impulse / dt;

    w->_grounded = true;
    w->_compression = c.compression;
    w->_hit = WheelHit{};
    w->_hit.point = FromBt(c.point);
    w->_hit.normal = FromBt(c.normal);
    w->_hit.force = c.load;
    w->_hit.collider = Ref<Collider>(c.hitCollider->collider);
}

void WheelSolver::PrepareTyre(Contact& c, btRigidBody* body, const btVector3& gravityStep, float dt) {
    WheelCollider* w = c.wheel;
    c.radius = std::max(w->radius, 1e-3f);
    c.inertia = std::max(0.5f * w->mass * c.radius * c.radius, 1e-4f);

    // The rolling and sideways directions on the ground plane.
    btVector3 fwd = c.forward - c.normal * c.forward.dot(c.normal);
    if (fwd.length2() < 1e-8f) return;
    c.tyre = true;
    c.fwd = fwd.normalized();
    c.side = c.normal.cross(c.fwd); // points to the wheel's right

    btVector3 v = body->getVelocityInLocalPoint(c.appPoint - body->getCenterOfMassPosition()) -
                  GroundVelocity(c.ground, c.appPoint);
    float vLong = float(v.dot(c.fwd)), vLat = float(v.dot(c.side));
    float vLongPred = vLong + float(gravityStep.dot(c.fwd));

    // Drive and damping act on the spin first (damping implicitly, so it never reverses).
    float omega = w->_omega + w->motorTorque * dt / c.inertia;
    omega /= 1.0f + w->wheelDampingRate * dt / c.inertia;
    c.omega0 = omega;

    float ref = std::max(std::fabs(vLong), 1.0f);
    c.longSlip = (omega * c.radius - vLong) / ref;
    c.latSlip = std::atan(vLat / ref);
    float hold = Mathf::Clamp01(1.0f - std::sqrt(vLong * vLong + vLat * vLat) / kHoldSpeed);
    auto cap = [&](const WheelFrictionCurve& curve, float slip) {
        return std::max(curve.Evaluate(slip), curve.extremumValue * curve.stiffness * hold) * c.load * dt;
    };
    c.capLat = cap(w->sidewaysFriction, c.latSlip);
    c.denomLong = Denominator(body, c.ground, c.appPoint, c.fwd);
    c.denomLat = Denominator(body, c.ground, c.appPoint, c.side);

    // The brake either holds the wheel still through the step (when it can stop the spin
    // and resist the tyre's pull on the rim) or slips at its full torque against the spin.
    c.brakeCap = std::max(w->brakeTorque, 0.0f) * dt;
    c.brake = 0.0f;
    c.locked = false;
    if (c.brakeCap > 0.0f) {
        float capLocked = cap(w->forwardFriction, -vLong / ref);
        float j = Mathf::Clamp(-vLongPred / c.denomLong, -capLocked, capLocked);
        if (std::fabs(j * c.radius - c.inertia * omega) <= c.brakeCap) {
            c.locked = true;
            c.capLong = capLocked;
        }
    }
    if (!c.locked) {
        c.capLong = cap(w->forwardFriction, c.longSlip);
        float spinDir = omega != 0.0f ? Sign(omega) : Sign(vLong);
        c.brake = -spinDir * c.brakeCap;
    }
    c.accLong = c.accLat = 0.0f;
}

void WheelSolver::SolveTyre(Contact& c, btRigidBody* body, const btVector3& gravityStep) {
    btVector3 v = body->getVelocityInLocalPoint(c.appPoint - body->getCenterOfMassPosition()) -
                  GroundVelocity(c.ground, c.appPoint) + gravityStep;
    float vLong = float(v.dot(c.fwd)), vLat = float(v.dot(c.side));

    // Sideways: the impulse that stops the sideways slide, within the grip.
    float lat = Mathf::Clamp(c.accLat - vLat / c.denomLat, -c.capLat, c.capLat);

    // Lengthwise: the tyre's impulse j pushes the body forward and the rim backward:
    // I·ω' = I·ω₀ − j·r + brake.
    float lng;
    if (c.locked) {
        lng = c.accLong - vLong / c.denomLong;
        // The brake must resist the tyre's torque on the rim.
        float lo = (c.inertia * c.omega0 - c.brakeCap) / c.radius,
              hi = (c.inertia * c.omega0 + c.brakeCap) / c.radius;
        lng = Mathf::Clamp(Mathf::Clamp(lng, lo, hi), -c.capLong, c.capLong);
    } else {
        float omega = c.omega0 + (c.brake - c.accLong * c.radius) / c.inertia;
        float slipVelocity = omega * c.radius - vLong;
        lng = c.accLong + slipVelocity / (c.radius * c.radius / c.inertia + c.denomLong);
        lng = Mathf::Clamp(lng, -c.capLong, c.capLong);
    }
    // Lengthwise and sideways grip share one friction circle.
    float limit = std::max(c.capLong, c.capLat);
    float total = std::sqrt(lng * lng + lat * lat);
    if (total > limit && total > 0.0f) {
        lng *= limit / total;
        lat *= limit / total;
    }
    float dLong = lng - c.accLong, dLat = lat - c.accLat;
    c.accLong = lng;
    c.accLat = lat;
    Push(body, c.ground, c.fwd * dLong + c.side * dLat, c.appPoint);
}

void WheelSolver::FinishTyre(Contact& c, float dt) {
    WheelCollider* w = c.wheel;
    float omega = 0.0f;
    if (!c.locked) {
        omega = c.omega0 + (c.brake - c.accLong * c.radius) / c.inertia;
        // A brake slows the spin to a stop, never turns it the other way.
        if (c.brake != 0.0f && Sign(omega) == Sign(c.brake)) omega = 0.0f;
    }
    w->_omega = omega;
    w->_spinAngle = Mathf::Repeat(w->_spinAngle + omega * dt * Mathf::Rad2Deg, 360.0f);
    w->_hit.forwardDir = FromBt(c.fwd);
    w->_hit.sidewaysDir = FromBt(c.side);
    w->_hit.forwardSlip = c.longSlip;
    w->_hit.sidewaysSlip = c.latSlip;
}

void WheelSolver::FreeSpin(WheelCollider* w, float dt) {
    float radius = std::max(w->radius, 1e-3f);
    float inertia = std::max(0.5f * w->mass * radius * radius, 1e-4f);
    float omega = w->_omega + w->motorTorque * dt / inertia;
    omega /= 1.0f + w->wheelDampingRate * dt / inertia;
    omega = Mathf::MoveTowards(omega, 0.0f, std::max(w->brakeTorque, 0.0f) * dt / inertia);
    w->_omega = omega;
    w->_spinAngle = Mathf::Repeat(w->_spinAngle + omega * dt * Mathf::Rad2Deg, 360.0f);
}

} // namespace engine::detail
