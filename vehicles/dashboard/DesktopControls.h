// DesktopControls: the keyboard and a game controller's left stick drive the dashboard's own
// controls, the same ones the touch areas drive, so every level is playable without a touch
// screen. Up (W, the up arrow, the stick pushed forward, the right trigger) holds the wheel in
// the forward gear, down (S, the down arrow, the stick pulled back, the left trigger) holds it
// in reverse, changing the gear first when needed; left and right (A/D, the arrows, the left
// stick) turn the wheel; E, Tab or the controller's A button changes the gear. It only lets go of a wheel it
// holds itself, so the mouse and the keys can take turns.
#pragma once

#include "engine/core/MonoBehaviour.h"

class GearController;
class Tirrel_UISteeringWheelController;

class DesktopControls : public engine::MonoBehaviour {
public:
    engine::Ref<Tirrel_UISteeringWheelController> wheel;
    engine::Ref<GearController> gear;
    /// Degrees per second the keys turn the wheel (toward full lock, or back to the centre).
    float turnSpeed = 540.0f;
    /// Axis values inside this band count as untouched.
    float deadZone = 0.2f;

    /// True while the keys hold the wheel.
    bool holding() const { return _holding; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool _holding = false;
};
