// FireBrigaeController: the fire truck's water cannon. At the fire the level brakes the truck
// and shows the joystick (ChangeControls(true)) and turns the cannon to the fire
// (SetRotation); once it faces the fire the water starts (with its sound, when the jet has one) and the
// joystick aims the cannon within its pitch and yaw limits, the pitch at half the rate of the yaw.
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Physics.h"

namespace engine {
class ParticleSystem;
}
class Tirrel_UIJoystick;

class FireBrigaeController : public engine::MonoBehaviour {
public:
    /// Seconds the cannon takes to turn to the fire.
    static constexpr float kAimTime = 0.5f;

    /// The cannon, turned by its local Euler angles.
    engine::Ref<engine::GameObject> hook;
    /// Sign (or gain) of the vertical aim.
    float inverse = 1.0f;
    /// Degrees per second per unit of joystick input (half of it for the pitch).
    float hookRotateSpeed = 50.0f;
    /// Pitch and yaw limits, degrees.
    float minXRotation = -15.0f;
    float maxXRotation = 15.0f;
    float minYRotation = -45.0f;
    float maxYRotation = 45.0f;
    /// Not read by the cannon.
    engine::Vector2 xLimits;
    engine::Vector2 zLimits;
    engine::LayerMask fireMask;
    engine::Ref<engine::Transform> raycastPoint;
    engine::Ref<engine::Transform> targetObject;
    /// The water jet.
    engine::Ref<engine::ParticleSystem> waterParticle;
    /// Aiming input (found 1 s after start).
    engine::Ref<Tirrel_UIJoystick> joystick;
    /// Not read by the cannon.
    engine::RaycastHit hit;
    /// The joystick aims the cannon (set when the water starts).
    bool canDetect = false;

    /// Turns the cannon to look at target (following it) and then starts the water.
    void SetRotation(engine::Transform* target);
    /// Brakes the truck and shows the joystick (true), or the steering controls (false).
    void ChangeControls(bool tow);
    void SetYMinClamp(float value) { minYRotation = value; }
    void SetYMaxClamp(float value) { maxYRotation = value; }
    void SetXMinClamp(float value) { minXRotation = value; }
    /// Does nothing (the water's particles find the fires).
    void DetectFire() {}

protected:
    void Start() override;
    void Update() override;
};
