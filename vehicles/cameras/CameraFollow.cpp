/*
 * Records the camera's offset from the vehicle shortly after start, then eases position and
 * rotation towards it on each physics step. RotateCamera tweens an extra offset that the same step
 * adds to the target, so the two motions blend.
 */
#include "vehicles/cameras/CameraFollow.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

using namespace engine;

void CameraFollow::Start() {
    // The vehicle settles on its wheels first; capture the relation a moment later, on real
    // time so that a paused game still gets it.
    Ref<CameraFollow> self(this);
    Tween::DelayedCall(0.1f, [self] {
        // The component may be destroyed during the delay, so the reference is tested before use.
        if (!self) return;
        CameraFollow* c = self.get();
        c->initialCameraPosition = c->transform()->position();
        c->initialCarPosition = c->carTransform ? c->carTransform->position() : Vector3::zero();
        c->absoluteInitCameraPosition = c->initialCameraPosition - c->initialCarPosition;
    });
}

void CameraFollow::FixedUpdate() {
    if (!carTransform) return;
    float dt = Time::deltaTime();
    Transform* cam = transform();
    Vector3 carPos = carTransform->position();

    // The look direction uses the camera's position before this step's move.
    Quaternion look = Quaternion::LookRotation(carPos + _rotationOffset - cam->position(), Vector3::up());
    cam->SetRotation(Quaternion::Lerp(cam->rotation(), look, lookSpeed * dt));

    Vector3 target = carPos + absoluteInitCameraPosition + _positionOffset;
    // At followSpeed 2 and a step of 0.02 s, t is 0.04, so 4 % of the gap closes. The clamp stops
    // a long step from overshooting the target.
    float t = Mathf::Clamp01(followSpeed * dt);
    cam->SetPosition(cam->position() + (target - cam->position()) * t);
}

void CameraFollow::RotateCamera(Vector3 point) {
    Ref<CameraFollow> self(this);
    Tween::To<Vector3>([self] { return self ? self->_positionOffset : Vector3::zero(); },
                       [self](Vector3 v) {
                           if (self) self->_positionOffset = v;
                       },
                       point, 0.3f)
        .SetTarget(this);
}
