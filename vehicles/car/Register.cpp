/*
 * Describes the two car components to the engine's type registry: which fields are serialised and
 * which methods can be called by name. Names are given as text, so a renamed member must be
 * followed here and wherever the name is used as a string.
 */
#include "vehicles/car/Register.h"

#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/car/CorvaneTouchInput.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

void RegisterCarTypes() {
    using C = CorvaneCarController;
    auto& r = engine::TypeRegistry::Instance();
    // Only settings and scene references are listed. Running state such as carSpeed or
    // steeringAxis is left out, as are the body, the dashboard controls and the base pitch, which
    // Start finds for itself. applyBrakes is reached through ToggleBrakes. DecelerateCar,
    // RecoverTraction, CarSpeedUI and CarSounds are also the names the controller passes to its
    // timers, so the spelling must agree.
    r.Component<C, engine::MonoBehaviour>("CorvaneCarController")
        .CC_FIELD(C, maxSpeed)
        .CC_FIELD(C, maxReverseSpeed)
        .CC_FIELD(C, accelerationMultiplier)
        .CC_FIELD(C, maxSteeringAngle)
        .CC_FIELD(C, steeringSpeed)
        .CC_FIELD(C, brakeForce)
        .CC_FIELD(C, decelerationMultiplier)
        .CC_FIELD(C, handbrakeDriftMultiplier)
        .CC_FIELD(C, bodyMassCenter)
        .CC_FIELD(C, frontLeftMesh)
        .CC_FIELD(C, frontLeftCollider)
        .CC_FIELD(C, frontRightMesh)
        .CC_FIELD(C, frontRightCollider)
        .CC_FIELD(C, rearLeftMesh)
        .CC_FIELD(C, rearLeftCollider)
        .CC_FIELD(C, rearRightMesh)
        .CC_FIELD(C, rearRightCollider)
        .CC_FIELD(C, useEffects)
        .CC_FIELD(C, RLWParticleSystem)
        .CC_FIELD(C, RRWParticleSystem)
        .CC_FIELD(C, RLWTireSkid)
        .CC_FIELD(C, RRWTireSkid)
        .CC_FIELD(C, useUI)
        .CC_FIELD(C, carSpeedText)
        .CC_FIELD(C, useSounds)
        .CC_FIELD(C, carEngineSound)
        .CC_FIELD(C, tireScreechSound)
        .CC_FIELD(C, useTouchControls)
        .Method("ToggleBrakes", &C::ToggleBrakes)
        .Method("GoForward", &C::GoForward)
        .Method("GoReverse", &C::GoReverse)
        .Method("ThrottleOff", &C::ThrottleOff)
        .Method("DecelerateCar", &C::DecelerateCar)
        .Method("Brakes", &C::Brakes)
        .Method("Steering", &C::Steering)
        .Method("TurnLeft", &C::TurnLeft)
        .Method("TurnRight", &C::TurnRight)
        .Method("ResetSteeringAngle", &C::ResetSteeringAngle)
        .Method("Handbrake", &C::Handbrake)
        .Method("RecoverTraction", &C::RecoverTraction)
        .Method("AnimateWheelMeshes", &C::AnimateWheelMeshes)
        .Method("CarSpeedUI", &C::CarSpeedUI)
        .Method("CarSounds", &C::CarSounds)
        .Method("DriftCarPS", &C::DriftCarPS);

    using T = CorvaneTouchInput;
    // buttonPressed, rectTransform and initialScale are not listed: the first changes with each
    // press, and Start fills in the other two.
    r.Component<T, engine::MonoBehaviour>("CorvaneTouchInput")
        .CC_FIELD(T, changeScaleOnPressed)
        .CC_FIELD(T, scaleDownMultiplier)
        .Method("ButtonDown", &T::ButtonDown)
        .Method("ButtonUp", &T::ButtonUp);
}
