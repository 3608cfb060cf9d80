#include "engine/physics/WheelCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::PhysicsWorld;

// The first piece starts with twice the secant's slope (so it is value·(2t − t²), the
// quadratic that rises steeply from zero and arrives flat at the extremum); the second is a
// smoothstep between the extremum and the asymptote.
float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    float v;
    if (s <= extremumSlip && extremumSlip > 0.0f) {
        float t = s / extremumSlip;
        v = extremumValue * (2.0f * t - t * t);
    } else if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        v = extremumValue + (asymptoteValue - extremumValue) * (3.0f * t * t - 2.0f * t * t * t);
    } else {
        v = s <= extremumSlip ? extremumValue : asymptoteValue;
    }
    return v * stiffness;
}

float WheelCollider::rpm() const {
    return _omega * 60.0f / (2.0f * Mathf::PI);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!_grounded) return false;
    hit = _hit;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Transform* t = transform();
    Quaternion r = t->rotation();
    float travel = suspensionDistance > 0.0f ? suspensionDistance : 0.0f;
    float c = _grounded ? Mathf::Clamp(_compression, 0.0f, travel) : 0.0f;
    position = t->TransformPoint(center) + (r * Vector3::down()) * (travel - c);
    rotation = r * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
               Quaternion::AngleAxis(_spinAngle, Vector3::right());
}

void WheelCollider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddWheel(this);
}

void WheelCollider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveWheel(this);
    _grounded = false;
}

} // namespace engine
