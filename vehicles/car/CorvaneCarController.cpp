/*
 * Turns the player's input into wheel torque and steer angles once a frame. Start gathers the
 * body, the wheels and their original sideways slip, or switches the controller off. Update then
 * refreshes the speed and local velocity, which the drive methods read, and follows either the
 * touch path or the keyboard path. Keyboard coasting, grip recovery, the speed label and the
 * sounds run on timers that are started and cancelled by method name. Handbrake and
 * RecoverTraction work on the same driftingAxis and friction curves, so each new pull of the
 * handbrake first cancels a pending recovery.
 */
#include "vehicles/car/CorvaneCarController.h"

#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"
#include "vehicles/guidance/OffscreenIndicator.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

#include <cmath>

using engine::Mathf;
using engine::Time;
using engine::Vector3;
using engine::WheelCollider;
using engine::WheelFrictionCurve;

// GetKey reports a key for as long as it is held, but GetKeyUp only in the one frame of the
// release. The keys therefore have to be read every frame, or the release that starts
// RecoverTraction is missed.
CarKeys CarKeys::FromInput() {
    using engine::Input;
    using engine::KeyCode;
    CarKeys k;
    k.forward = Input::GetKey(KeyCode::W);
    k.reverse = Input::GetKey(KeyCode::S);
    k.left = Input::GetKey(KeyCode::A);
    k.right = Input::GetKey(KeyCode::D);
    k.handbrake = Input::GetKey(KeyCode::Space);
    k.handbrakeReleased = Input::GetKeyUp(KeyCode::Space);
    return k;
}

// Index order is front left, front right, rear left, rear right. The arrays of curves, slips and
// meshes below use the same order, and ApplySteering counts on 0 and 1 being the front pair. The
// result is null for a wheel that is gone, so code that runs after Start tests it.
WheelCollider* CorvaneCarController::Wheel(int i) const {
    switch (i) {
    case 0:
        return frontLeftCollider.get();
    case 1:
        return frontRightCollider.get();
    case 2:
        return rearLeftCollider.get();
    default:
        return rearRightCollider.get();
    }
}

void CorvaneCarController::Start() {
    _steeringController = engine::FindObjectOfType<Tirrel_UISteeringWheelController>();
    _gear = engine::FindObjectOfType<GearController>();

    carRigidbody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    bool wheelsPresent = frontLeftCollider && frontRightCollider && rearLeftCollider && rearRightCollider;
    if (!carRigidbody || !wheelsPresent) {
        // Every vehicle needs its body and four wheels; without them there is nothing to
        // drive, so a broken template is reported once and the car stays switched off
        // instead of failing on every frame.
        engine::Debug::LogError(
            "CorvaneCarController on " + name() + ": " +
            (!carRigidbody ? "no Rigidbody on the vehicle" : "a wheel collider is not assigned") +
            "; the controller is switched off");
        SetEnabled(false);
        return;
    }
    carRigidbody->centerOfMass = bodyMassCenter;

    // The whole curve is copied, not just the slip, because the drift methods write the whole
    // curve back to the collider and may change nothing but extremumSlip. The saved slips are the
    // grip that RecoverTraction returns to.
    WheelFrictionCurve* working[4] = {&FLwheelFriction, &FRwheelFriction, &RLwheelFriction, &RRwheelFriction};
    float* saved[4] = {&FLWextremumSlip, &FRWextremumSlip, &RLWextremumSlip, &RRWextremumSlip};
    for (int i = 0; i < 4; ++i) {
        *working[i] = WheelFrictionCurve{0, 0, 0, 0, 0};
        *working[i] = Wheel(i)->sidewaysFriction;
        *saved[i] = Wheel(i)->sidewaysFriction.extremumSlip;
    }

    // Taken before the sound timer starts, since CarSounds builds every pitch on this base value.
    if (carEngineSound) initialCarEngineSoundPitch = carEngineSound->pitch;

    if (useUI) {
        InvokeRepeating("CarSpeedUI", 0.0f, 0.1f);
    } else if (std::string* text = SpeedLabelText()) {
        *text = std::string(1, '0');
    }

    // The flag decides here whether the timer starts at all; CarSounds tests it again on each
    // tick, so clearing it later silences both sources.
    if (useSounds) {
        InvokeRepeating("CarSounds", 0.0f, 0.1f);
    } else {
        if (carEngineSound) carEngineSound->Stop();
        if (tireScreechSound) tireScreechSound->Stop();
    }

    if (!useEffects) {
        if (RLWParticleSystem) RLWParticleSystem->Stop();
        if (RRWParticleSystem) RRWParticleSystem->Stop();
        if (RLWTireSkid) RLWTireSkid->emitting = false;
        if (RRWTireSkid) RRWTireSkid->emitting = false;
    }

    // Update takes the touch path only while both flags are set. This one is cleared again when
    // the scene turns out to have no steering wheel control.
    if (useTouchControls) touchControlsSetup = true;

    if (auto* indicator = engine::FindObjectOfType<OffscreenIndicator>()) indicator->SetPlayer(transform());
}

void CorvaneCarController::Update() {
    // Comes before any input is read, so a stopped vehicle can't be driven or steered.
    // DecelerateCar also zeroes the motor torque left from the last driven frame, and it tests the
    // body itself, as the check below is not reached.
    if (applyBrakes) {
        DecelerateCar();
        return;
    }
    // The body or the front-left wheel (the speed source) destroyed under a running car:
    // switch off once with a message rather than failing on every frame.
    if (!carRigidbody || !frontLeftCollider) {
        engine::Debug::LogError(
            "CorvaneCarController on " + name() +
            ": the rigid body or the front-left wheel is gone; the controller is switched off");
        SetEnabled(false);
        return;
    }
    // Circumference times turns per minute gives metres per minute; × 60 / 1000 makes it km/h. A
    // wheel of radius 0.4 m at 400 rpm: 2.513 × 400 = 1005 m/min, about 60.3 km/h. The sign
    // follows the spin, so it is negative in reverse.
    carSpeed = 2.0f * Mathf::PI * frontLeftCollider->radius * frontLeftCollider->rpm() * 60.0f / 1000.0f;
    Vector3 local = transform()->InverseTransformDirection(carRigidbody->velocity());
    localVelocityX = local.x;
    localVelocityZ = local.z;

    if (useTouchControls && touchControlsSetup) {
        // A scene without the steering wheel control (or one whose wheel is gone) would
        // leave touch mode with nothing to read: say so once and drop to keyboard mode,
        // where no key held lets the vehicle coast to rest. deceleratingCar is cleared so
        // that keyboard mode starts its coasting timer even if the wheel was let go.
        if (!_steeringController) {
            engine::Debug::LogError("CorvaneCarController on " + name() +
                                    ": touch controls need a steering wheel control in the scene");
            touchControlsSetup = false;
            deceleratingCar = false;
        } else if (!_steeringController->isSteeringWheelPressed()) {
            // In touch mode holding the wheel is the throttle, so letting go means coasting. The
            // damping is called directly each frame here, not through the 0.1 s timer of keyboard
            // mode.
            deceleratingCar = true;
            ThrottleOff();
            DecelerateCar();
        } else {
            deceleratingCar = false;
            // Without a gear control there is no reverse to select: the vehicle drives forward.
            if (!_gear || _gear->Forward())
                GoForward();
            else
                GoReverse();
        }
        // Runs whether or not the wheel is held, so a coasting vehicle still steers. It is skipped
        // in the frame that found no wheel control.
        if (touchControlsSetup) Steering();
    } else {
        CarKeys keys = CarKeys::FromInput();
        if (keys.forward) {
            // The coasting timer has to stop before driving: each of its ticks would zero the
            // motor torque and slow the body. Clearing the flag lets coasting start anew once the
            // keys are released.
            CancelInvoke("DecelerateCar");
            deceleratingCar = false;
            GoForward();
        }
        if (keys.reverse) {
            CancelInvoke("DecelerateCar");
            deceleratingCar = false;
            GoReverse();
        }
        if (keys.left) TurnLeft();
        if (keys.right) TurnRight();
        if (keys.handbrake) {
            CancelInvoke("DecelerateCar");
            deceleratingCar = false;
            Handbrake();
        }
        if (keys.handbrakeReleased) RecoverTraction();
        if (!keys.reverse && !keys.forward) ThrottleOff();
        // deceleratingCar keeps this from starting another timer every frame. It stays set after
        // DecelerateCar has cancelled its own timer at standstill, until a drive key or the
        // handbrake clears it.
        if (!keys.reverse && !keys.forward && !keys.handbrake && !deceleratingCar) {
            InvokeRepeating("DecelerateCar", 0.0f, 0.1f);
            deceleratingCar = true;
        }
        if (!keys.left && !keys.right && steeringAxis != 0.0f) ResetSteeringAngle();
    }
    AnimateWheelMeshes();
}

void CorvaneCarController::OnDisable() {
    // Other components read this angle, so it must not keep its last value while the controller is
    // off. The wheel colliders' own steer angles are not touched.
    steeringAngle = 0.0f;
}

// ---- drive ----

void CorvaneCarController::DriftCheck() {
    isDrifting = std::fabs(localVelocityX) > 2.5f;
    DriftCarPS();
}

void CorvaneCarController::SetMotorTorque(float torque) {
    for (int i = 0; i < 4; ++i)
        if (WheelCollider* w = Wheel(i)) w->motorTorque = torque;
}

void CorvaneCarController::SetBrakeTorque(float torque) {
    for (int i = 0; i < 4; ++i)
        if (WheelCollider* w = Wheel(i)) w->brakeTorque = torque;
}

void CorvaneCarController::GoForward() {
    DriftCheck();
    // The throttle climbs by 3 per second, so it goes from 0 to 1 in a third of a second.
    // GoReverse mirrors this down to -1.
    throttleAxis = Mathf::Min(throttleAxis + 3.0f * Time::deltaTime(), 1.0f);
    if (localVelocityZ < -1.0f) {
        Brakes(); // still rolling backwards
        return;
    }
    // The rounded speed is compared: with maxSpeed 90, 89.4 counts as 89 and still gets torque,
    // while 89.6 counts as 90 and the vehicle just rolls.
    if (Mathf::RoundToInt(carSpeed) < maxSpeed) {
        // Brakes leaves its torque on the wheels and neither ThrottleOff nor DecelerateCar removes
        // it, so it has to be released here or the motor would push against it.
        SetBrakeTorque(0.0f);
        SetMotorTorque(float(accelerationMultiplier) * 50.0f * throttleAxis);
    } else {
        SetMotorTorque(0.0f);
    }
}

void CorvaneCarController::GoReverse() {
    DriftCheck();
    throttleAxis = Mathf::Max(throttleAxis - 3.0f * Time::deltaTime(), -1.0f);
    if (localVelocityZ > 1.0f) {
        Brakes(); // still rolling forwards
        return;
    }
    // Speed is negative in reverse, hence the absolute value; without it the limit would never
    // take hold. The torque is negative too, through throttleAxis.
    if (Mathf::Abs(Mathf::RoundToInt(carSpeed)) < maxReverseSpeed) {
        SetBrakeTorque(0.0f);
        SetMotorTorque(float(accelerationMultiplier) * 50.0f * throttleAxis);
    } else {
        SetMotorTorque(0.0f);
    }
}

void CorvaneCarController::ThrottleOff() {
    SetMotorTorque(0.0f);
}

void CorvaneCarController::Brakes() {
    SetBrakeTorque(float(brakeForce));
}

void CorvaneCarController::DecelerateCar() {
    DriftCheck();
    if (throttleAxis != 0.0f) {
        float step = 10.0f * Time::deltaTime();
        if (throttleAxis > 0.0f)
            throttleAxis -= step;
        else
            throttleAxis += step;
        // Snapping near zero stops the axis from stepping back and forth across it. At 60 frames
        // per second a step is about 0.167, so 0.16 becomes -0.007 and then 0.
        if (std::fabs(throttleAxis) < 0.15f) throttleAxis = 0.0f;
    }
    if (!carRigidbody) return; // the body is gone: nothing left to damp
    // The damping is per call, not per second. With decelerationMultiplier 2 each call keeps 1 /
    // 1.05, about 95%, of the speed; ten timer ticks in a second leave about 61%.
    carRigidbody->SetVelocity(carRigidbody->velocity() *
                              (1.0f / (1.0f + 0.025f * float(decelerationMultiplier))));
    SetMotorTorque(0.0f);
    // Scaling alone would never reach zero, so below 0.25 m/s the body is stopped outright and the
    // timer ends.
    if (carRigidbody->velocity().magnitude() < 0.25f) {
        carRigidbody->SetVelocity(Vector3::zero());
        CancelInvoke("DecelerateCar");
    }
}

// ---- steering ----

void CorvaneCarController::ApplySteering() {
    steeringAngle = steeringAxis * float(maxSteeringAngle);
    // Each call closes this fraction of the gap that remains. With full lock at 27 degrees and
    // steeringSpeed 0.5 the wheels go 0, 13.5, 20.25, about 23.6, so the angle eases in even when
    // the axis jumps.
    float t = Mathf::Clamp01(steeringSpeed);
    for (int i = 0; i < 2; ++i)
        if (WheelCollider* w = Wheel(i)) w->steerAngle = w->steerAngle + (steeringAngle - w->steerAngle) * t;
}

void CorvaneCarController::Steering() {
    steeringAxis = _steeringController ? _steeringController->input : 0.0f;
    ApplySteering();
}

void CorvaneCarController::TurnLeft() {
    // At steeringSpeed 0.5 the axis moves 5 per second: centre to full lock takes 0.2 s.
    steeringAxis = Mathf::Max(steeringAxis - 10.0f * Time::deltaTime() * steeringSpeed, -1.0f);
    ApplySteering();
}

void CorvaneCarController::TurnRight() {
    steeringAxis = Mathf::Min(steeringAxis + 10.0f * Time::deltaTime() * steeringSpeed, 1.0f);
    ApplySteering();
}

void CorvaneCarController::ResetSteeringAngle() {
    float step = 10.0f * Time::deltaTime() * steeringSpeed;
    if (steeringAxis < 0.0f)
        steeringAxis += step;
    else if (steeringAxis > 0.0f)
        steeringAxis -= step;
    // Update calls this method until the axis is exactly 0, which the steps above could keep
    // overshooting. A front-left wheel within 1 degree of straight ends the recentring.
    if (std::fabs(frontLeftCollider->steerAngle) < 1.0f) steeringAxis = 0.0f;
    ApplySteering();
}

// ---- handbrake drift ----

void CorvaneCarController::ApplyDriftSlip() {
    // With a saved slip of 0.2 and multiplier 5, a driftingAxis of 0.5 gives 0.5, and 1 would give
    // 1.0. The same factor applies to all four wheels, so they pass their saved slips together.
    WheelFrictionCurve* working[4] = {&FLwheelFriction, &FRwheelFriction, &RLwheelFriction, &RRwheelFriction};
    float saved[4] = {FLWextremumSlip, FRWextremumSlip, RLWextremumSlip, RRWextremumSlip};
    for (int i = 0; i < 4; ++i) {
        // Left to right: on the handbrake's first frame driftingAxis is 1 / multiplier, and
        // (saved × multiplier) × driftingAxis lands on the saved slip where
        // saved × (multiplier × driftingAxis) would often miss it by a float step.
        working[i]->extremumSlip = saved[i] * float(handbrakeDriftMultiplier) * driftingAxis;
        if (WheelCollider* w = Wheel(i)) w->sidewaysFriction = *working[i];
    }
}

void CorvaneCarController::RestoreSavedSlip() {
    WheelFrictionCurve* working[4] = {&FLwheelFriction, &FRwheelFriction, &RLwheelFriction, &RRwheelFriction};
    float saved[4] = {FLWextremumSlip, FRWextremumSlip, RLWextremumSlip, RRWextremumSlip};
    for (int i = 0; i < 4; ++i) {
        working[i]->extremumSlip = saved[i];
        if (WheelCollider* w = Wheel(i)) w->sidewaysFriction = *working[i];
    }
}

void CorvaneCarController::Handbrake() {
    // A recovery still scheduled from the last release would tighten the grip again during this
    // drift.
    CancelInvoke("RecoverTraction");
    driftingAxis += Time::deltaTime();
    // The axis never starts below 1 / multiplier: with 5 it begins at 0.2 and reaches 1 after
    // another 0.8 s of holding.
    float mult = float(handbrakeDriftMultiplier);
    // The drift starts at once at the collider's own slip.
    if (driftingAxis * FLWextremumSlip * mult < FLWextremumSlip)
        driftingAxis = FLWextremumSlip / (FLWextremumSlip * mult);
    if (driftingAxis > 1.0f) driftingAxis = 1.0f;
    isDrifting = std::fabs(localVelocityX) > 2.5f;
    // At 1 nothing more is written; the colliders keep the last slip, just under the full
    // multiple.
    if (driftingAxis < 1.0f) ApplyDriftSlip();
    // Set before DriftCarPS, which reads it to decide on the skid trails. That is why isDrifting
    // is worked out above without DriftCheck.
    isTractionLocked = true;
    DriftCarPS();
}

void CorvaneCarController::RecoverTraction() {
    isTractionLocked = false;
    // Falls from 1 to 0 in 1.5 s. With multiplier 5 the saved slip is reached at 0.2, so a full
    // drift recovers in about 1.2 s.
    driftingAxis = Mathf::Max(driftingAxis - Time::deltaTime() / 1.5f, 0.0f);
    // The front-left curve stands for all four. Above its saved slip, another step is applied and
    // the next one scheduled a frame later; once a step has gone below, the exact saved values are
    // put back. If they are equal, there is nothing to recover and the chain ends.
    if (FLwheelFriction.extremumSlip > FLWextremumSlip) {
        ApplyDriftSlip();
        Invoke("RecoverTraction", Time::deltaTime());
    } else if (FLwheelFriction.extremumSlip < FLWextremumSlip) {
        RestoreSavedSlip();
        driftingAxis = 0.0f;
    }
}

// ---- wheels, label, sounds, effects ----

void CorvaneCarController::AnimateWheelMeshes() {
    const engine::Ref<engine::GameObject>* meshes[4] = {&frontLeftMesh, &frontRightMesh, &rearLeftMesh,
                                                        &rearRightMesh};
    // Joined with "Collider" or "Mesh" below, these give the name of the field that is empty, such
    // as rearLeftMesh.
    static const char* names[4] = {"frontLeft", "frontRight", "rearLeft", "rearRight"};
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = Wheel(i);
        engine::GameObject* mesh = meshes[i]->get();
        if (!w || !mesh) {
            engine::Debug::LogWarning(std::string("CorvaneCarController on ") + name() + ": " + names[i] +
                                      (!w ? "Collider" : "Mesh") + " is missing");
            return; // the remaining wheels wait for the next frame
        }
        Vector3 pos;
        engine::Quaternion rot;
        w->GetWorldPose(pos, rot);
        mesh->transform()->SetPosition(pos);
        mesh->transform()->SetRotation(rot);
    }
}

std::string* CorvaneCarController::SpeedLabelText() const {
    engine::Component* label = carSpeedText.get();
    // The field is looked up by name at run time, so the controller needs no knowledge of the
    // label's class. The kind must be checked before the cast, because treating another type's
    // memory as a string would corrupt it.
    const engine::TypeInfo* info = label ? engine::TypeRegistry::Instance().Of(*label) : nullptr;
    const engine::FieldInfo* field = info ? info->FindField("text") : nullptr;
    if (!field || field->type->kind != engine::FieldKind::String) return nullptr;
    return static_cast<std::string*>(field->address(label));
}

// Shows the size of the speed without its sign: -12.4 km/h in reverse reads "12".
void CorvaneCarController::CarSpeedUI() {
    std::string* text = SpeedLabelText();
    if (!text) {
        engine::Debug::LogWarning(
            "CorvaneCarController on " + name() +
            (carSpeedText ? ": carSpeedText has no text field" : ": carSpeedText is missing"));
        return;
    }
    *text = std::to_string(Mathf::RoundToInt(std::fabs(carSpeed)));
}

void CorvaneCarController::CarSounds() {
    if (!useSounds) {
        if (carEngineSound && carEngineSound->isPlaying()) carEngineSound->Stop();
        if (tireScreechSound && tireScreechSound->isPlaying()) tireScreechSound->Stop();
        return;
    }
    if (carEngineSound && carRigidbody)
        carEngineSound->pitch = initialCarEngineSoundPitch + carRigidbody->velocity().magnitude() / 25.0f;
    if (!tireScreechSound) {
        engine::Debug::LogWarning("CorvaneCarController on " + name() + ": tireScreechSound is missing");
        return;
    }
    float speed = std::fabs(carSpeed);
    // Play is called only when the sound is silent, so the clip isn't restarted on every tick. At
    // exactly 12 km/h with the handbrake held and no drift, neither branch runs and the sound
    // stays as it was.
    if (isDrifting || (isTractionLocked && speed > 12.0f)) {
        if (!tireScreechSound->isPlaying()) tireScreechSound->Play();
    } else if (!isTractionLocked || speed < 12.0f) {
        tireScreechSound->Stop();
    }
}

void CorvaneCarController::DriftCarPS() {
    if (!useEffects) {
        if (RLWParticleSystem) RLWParticleSystem->Stop();
        if (RRWParticleSystem) RRWParticleSystem->Stop();
        if (RLWTireSkid) RLWTireSkid->emitting = false;
        if (RRWTireSkid) RRWTireSkid->emitting = false;
        return;
    }
    // A missing effect object is skipped; the other effects still run.
    for (auto* ps : {RLWParticleSystem.get(), RRWParticleSystem.get()}) {
        if (!ps) continue;
        if (isDrifting)
            ps->Play();
        else
            ps->Stop();
    }
    // Smoke follows isDrifting, above 2.5 m/s sideways; trails need the handbrake or more than 5
    // m/s, and over 12 km/h of wheel speed as well. A 6 m/s slide with the wheels at 10 km/h
    // smokes but leaves no trail.
    bool skid = (isTractionLocked || std::fabs(localVelocityX) > 5.0f) && std::fabs(carSpeed) > 12.0f;
    for (auto* trail : {RLWTireSkid.get(), RRWTireSkid.get()})
        if (trail) trail->emitting = skid;
}
