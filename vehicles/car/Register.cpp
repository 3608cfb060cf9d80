#include "vehicles/car/CarModule.h"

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
    r.Component<C, engine::MonoBehaviour>("CorvaneCarController")
        .Field("maxSpeed", &C::maxSpeed)
        .Field("maxReverseSpeed", &C::maxReverseSpeed)
        .Field("accelerationMultiplier", &C::accelerationMultiplier)
        .Field("maxSteeringAngle", &C::maxSteeringAngle)
        .Field("steeringSpeed", &C::steeringSpeed)
        .Field("brakeForce", &C::brakeForce)
        .Field("decelerationMultiplier", &C::decelerationMultiplier)
        .Field("handbrakeDriftMultiplier", &C::handbrakeDriftMultiplier)
        .Field("bodyMassCenter", &C::bodyMassCenter)
        .Field("frontLeftMesh", &C::frontLeftMesh)
        .Field("frontLeftCollider", &C::frontLeftCollider)
        .Field("frontRightMesh", &C::frontRightMesh)
        .Field("frontRightCollider", &C::frontRightCollider)
        .Field("rearLeftMesh", &C::rearLeftMesh)
        .Field("rearLeftCollider", &C::rearLeftCollider)
        .Field("rearRightMesh", &C::rearRightMesh)
        .Field("rearRightCollider", &C::rearRightCollider)
        .Field("useEffects", &C::useEffects)
        .Field("RLWParticleSystem", &C::RLWParticleSystem)
        .Field("RRWParticleSystem", &C::RRWParticleSystem)
        .Field("RLWTireSkid", &C::RLWTireSkid)
        .Field("RRWTireSkid", &C::RRWTireSkid)
        .Field("useUI", &C::useUI)
        .Field("carSpeedText", &C::carSpeedText)
        .Field("useSounds", &C::useSounds)
        .Field("carEngineSound", &C::carEngineSound)
        .Field("tireScreechSound", &C::tireScreechSound)
        .Field("useTouchControls", &C::useTouchControls)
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
    r.Component<T, engine::MonoBehaviour>("CorvaneTouchInput")
        .Field("changeScaleOnPressed", &T::changeScaleOnPressed)
        .Field("scaleDownMultiplier", &T::scaleDownMultiplier)
        .Method("ButtonDown", &T::ButtonDown)
        .Method("ButtonUp", &T::ButtonUp);
}
