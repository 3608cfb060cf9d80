/*
 * Swings the hook, picks up vehicles and keeps the hook off the ground, in that order in each
 * frame. A press of P or the pad's hook button runs detection and then attachment, and
 * detectedVehicle carries the result from one to the other and later to DetachVehicle. While
 * isVehicleAttached is set, further presses are ignored.
 */
#include "vehicles/tow/TowHookController.h"

#include "vehicles/tow/TowController.h"
#include "vehicles/tow/TowPad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {
/// An Euler angle read as 0..360, taken into -180..180.
float Signed(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}
} // namespace

void TowHookController::Start() {
    // The on-screen pad shows while a tow truck is in the level.
    if (auto* pad = FindObjectOfType<TowPad>(true)) {
        // Activating the pad runs its OnEnable, which makes it the active pad that ReadAxis and
        // HookPressed read.
        _pad = pad->gameObject();
        _pad->SetActive(true);
    }
}

void TowHookController::OnDestroy() {
    if (_pad) _pad->SetActive(false);
}

void TowHookController::Update() {
    SwingHook();
    if ((Input::GetKeyDown(KeyCode::P) || TowPad::HookPressed()) && !isVehicleAttached) {
        DetectVehicleWithRaycast();
        if (detectedVehicle) AttachVehicle();
    }
    KeepOffGround();
}

void TowHookController::SwingHook() {
    if (!hook) return;
    float dt = Time::deltaTime();
    float dv = ReadAxis("Vertical") * hookRotateSpeed * dt;
    float dh = ReadAxis("Horizontal") * hookRotateSpeed * dt;
    if (dv == 0.0f || dh == 0.0f) return;
    Transform* t = hook->transform();
    float y = Signed(t->localEulerAngles().y);
    // The hook swings between 0 and 90 degrees of yaw; at either end the push goes into the
    // expander instead.
    if (dh > 0.0f) {
        if (y > kMaxYaw - kYawEndMargin) {
            canExpand = true;
            return;
        }
        Debug::Log("Horizontal " + std::to_string(dh));
        Debug::Log("Vertical " + std::to_string(dv));
    } else if (y < kYawEndMargin) {
        canExpand = true;
        return;
    }
    // This sets pitch and roll to 0, so KeepOffGround must come later in Update for its tilt to
    // last the frame.
    t->SetLocalEulerAngles({0.0f, Mathf::Clamp(y + dh, 0.0f, kMaxYaw), 0.0f});
    if (canExpand && expander && expander->localPosition().z < expanderZLimit) {
        Vector3 p = expander->localPosition();
        expander->SetLocalPosition({p.x, p.y, p.z + dh});
    }
}

void TowHookController::KeepOffGround() {
    if (!hook) return;
    Transform* t = hook->transform();
    RaycastHit ground;
    if (!Physics::Raycast(t->position(), Vector3::down(), ground, Mathf::Infinity, groundDistance.value,
                          QueryTriggerInteraction::Ignore))
        return;
    if (ground.distance >= desiredDistanceToGround) return;
    Vector3 e = t->localEulerAngles();
    // The step grows with the missing clearance: at 1.5 of 2 metres, gain 50 and a 0.02 s frame it
    // is 0.5 * 50 * 0.02 = 0.5 degrees. Signed matters for the clamp, since a pitch of 350 would
    // otherwise jump to 45 instead of counting as -10.
    float pitch =
        Signed(e.x) + (desiredDistanceToGround - ground.distance) * hookRotateSpeed * Time::deltaTime();
    t->SetLocalEulerAngles({Mathf::Clamp(pitch, minXRotation, maxXRotation), e.y, e.z});
}

void TowHookController::DetectVehicleWithRaycast() {
    if (!hook) return;
    RaycastHit found;
    if (!Physics::Raycast(hook->transform()->position(), Vector3::down(), found, hookDetectionDistance))
        return;
    GameObject* struck = found.collider ? found.collider->gameObject() : nullptr;
    if (struck && struck->tag() == kVehicleTag) detectedVehicle = struck;
}

void TowHookController::AttachVehicle() {
    if (!detectedVehicle || !hook) return;
    detectedVehicle->transform()->SetParent(hook->transform(), true);
    if (auto* body = detectedVehicle->GetComponentInParent<Rigidbody>()) body->isKinematic = true;
    // Set before the event, so listeners already see the vehicle as attached.
    isVehicleAttached = true;
    OnVehicleAttached.Invoke();
}

void TowHookController::DetachVehicle() {
    if (!detectedVehicle) return;
    detectedVehicle->transform()->SetParent(nullptr, true);
    if (auto* body = detectedVehicle->GetComponent<Rigidbody>()) body->isKinematic = false;
    isVehicleAttached = false;
    // Cleared last, since the steps above reach the vehicle through it; a second call then returns
    // at once.
    detectedVehicle = nullptr;
}
