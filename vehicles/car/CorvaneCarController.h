// CorvaneCarController: drives every player vehicle. It turns the player's input (the
// dashboard's steering wheel and gear in touch mode, W/A/S/D and space otherwise) into the
// four wheel colliders' motor torque, brake torque and front steer angles; damps the vehicle
// when no throttle is given; loosens the wheels' sideways grip for handbrake drifts and
// restores it afterwards; and keeps the wheel meshes, the speed label, the engine and tyre
// sounds and the skid effects in step with the physics.
//
// Other components stop the vehicle through applyBrakes and read steeringAngle.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/physics/WheelFrictionCurve.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Rigidbody;
class TrailRenderer;
class WheelCollider;
} // namespace engine

class GearController;
class Tirrel_UISteeringWheelController;

/// The keys the controller reads in keyboard mode, for one frame.
struct CarKeys {
    bool forward = false;           ///< W held
    bool reverse = false;           ///< S held
    bool left = false;              ///< A held
    bool right = false;             ///< D held
    bool handbrake = false;         ///< space held
    bool handbrakeReleased = false; ///< space went up this frame
    /// The keys from engine::Input.
    static CarKeys FromInput();
};

class CorvaneCarController : public engine::MonoBehaviour {
public:
    // ---- settings (per vehicle) ----
    /// Top forward speed, km/h.
    int maxSpeed = 90;
    /// Top reverse speed, km/h.
    int maxReverseSpeed = 45;
    /// Motor torque per unit of throttle is accelerationMultiplier × 50 (N·m per wheel).
    int accelerationMultiplier = 2;
    /// Largest front-wheel steer angle, degrees.
    int maxSteeringAngle = 27;
    /// Interpolation factor of the front wheels' steer angle (0..1), and rate factor of
    /// keyboard steering.
    float steeringSpeed = 0.5f;
    /// Brake torque on each wheel while braking, N·m.
    int brakeForce = 350;
    /// Strength of the coasting damping: each call keeps 1 / (1 + 0.025 × this) of the speed.
    int decelerationMultiplier = 2;
    /// How far the handbrake raises the wheels' sideways extremum slip (times).
    int handbrakeDriftMultiplier = 5;
    /// Centre of mass given to the rigid body at start, in the body's local space, metres.
    engine::Vector3 bodyMassCenter;
    engine::Ref<engine::GameObject> frontLeftMesh;
    engine::Ref<engine::WheelCollider> frontLeftCollider;
    engine::Ref<engine::GameObject> frontRightMesh;
    engine::Ref<engine::WheelCollider> frontRightCollider;
    engine::Ref<engine::GameObject> rearLeftMesh;
    engine::Ref<engine::WheelCollider> rearLeftCollider;
    engine::Ref<engine::GameObject> rearRightMesh;
    engine::Ref<engine::WheelCollider> rearRightCollider;
    /// Drift smoke and skid trails.
    bool useEffects = false;
    engine::Ref<engine::ParticleSystem> RLWParticleSystem;
    engine::Ref<engine::ParticleSystem> RRWParticleSystem;
    engine::Ref<engine::TrailRenderer> RLWTireSkid;
    engine::Ref<engine::TrailRenderer> RRWTireSkid;
    /// The speed label.
    bool useUI = false;
    /// Any component with a string field "text" (a UI Text, a 3D text label).
    engine::Ref<engine::Component> carSpeedText;
    /// Engine and tyre sounds.
    bool useSounds = false;
    engine::Ref<engine::AudioSource> carEngineSound;
    engine::Ref<engine::AudioSource> tireScreechSound;
    float initialCarEngineSoundPitch = 0.0f;
    /// True: drive from the dashboard controls. False: keyboard mode.
    bool useTouchControls = false;

    // ---- state ----
    /// The dashboard's steering wheel and gear controls (the first in the scene, found at start).
    engine::Ref<Tirrel_UISteeringWheelController> _steeringController;
    engine::Ref<GearController> _gear;
    /// Speed in km/h from the front-left wheel's spin.
    float carSpeed = 0.0f;
    /// Sideways speed above 2.5 m/s.
    bool isDrifting = false;
    /// The handbrake is held (keyboard mode).
    bool isTractionLocked = false;
    engine::Ref<engine::Rigidbody> carRigidbody;
    /// Steering input, -1 (full left) to 1 (full right).
    float steeringAxis = 0.0f;
    /// Throttle, -1 (full reverse) to 1 (full forward).
    float throttleAxis = 0.0f;
    /// Handbrake drift progress, 0 to 1.
    float driftingAxis = 0.0f;
    /// The body's velocity in the vehicle's own frame, m/s.
    float localVelocityZ = 0.0f;
    float localVelocityX = 0.0f;
    /// The coasting damping is running.
    bool deceleratingCar = false;
    bool touchControlsSetup = false;
    // Per wheel: the working copy of the sideways friction curve, and the extremum slip
    // the collider had at start.
    engine::WheelFrictionCurve FLwheelFriction{0, 0, 0, 0, 0};
    float FLWextremumSlip = 0.0f;
    engine::WheelFrictionCurve FRwheelFriction{0, 0, 0, 0, 0};
    float FRWextremumSlip = 0.0f;
    engine::WheelFrictionCurve RLwheelFriction{0, 0, 0, 0, 0};
    float RLWextremumSlip = 0.0f;
    engine::WheelFrictionCurve RRwheelFriction{0, 0, 0, 0, 0};
    float RRWextremumSlip = 0.0f;
    /// While true the controller ignores input and only damps the vehicle to a stop.
    bool applyBrakes = false;
    /// Target front-wheel steer angle, degrees: steeringAxis × maxSteeringAngle.
    float steeringAngle = 0.0f;

    // ---- operations ----
    void ToggleBrakes(bool on) { applyBrakes = on; }
    /// Accelerates forward, or brakes while the vehicle still rolls backwards.
    void GoForward();
    /// Accelerates backwards, or brakes while the vehicle still rolls forwards.
    void GoReverse();
    /// Motor torque 0 on all four wheels.
    void ThrottleOff();
    /// Coasting damping.
    void DecelerateCar();
    /// Brake torque brakeForce on all four wheels.
    void Brakes();
    /// Takes the steering wheel's input (touch mode).
    void Steering();
    void TurnLeft();
    void TurnRight();
    void ResetSteeringAngle();
    void Handbrake();
    void RecoverTraction();
    void AnimateWheelMeshes();
    void CarSpeedUI();
    void CarSounds();
    void DriftCarPS();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::WheelCollider* Wheel(int i) const;
    /// The drive operations' first step.
    void DriftCheck();
    /// Steps 2 and 3 of Steering: the target angle and the front wheels' approach to it.
    void ApplySteering();
    void SetMotorTorque(float torque);
    void SetBrakeTorque(float torque);
    /// The working curves' extremum slips set to saved slip × handbrakeDriftMultiplier ×
    /// driftingAxis and given to the colliders as their sideways friction.
    void ApplyDriftSlip();
    /// The speed label's text field (a UI Text or a 3D label), or nullptr when the label is
    /// missing or has none.
    std::string* SpeedLabelText() const;
    void RestoreSavedSlip();
};
