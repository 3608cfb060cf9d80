#include "vehicles/dashboard/DesktopControls.h"

#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

using namespace engine;

namespace {
/// The stronger of the named axis and the two letter keys (the axes carry the arrows and the
/// stick).
float Axis(const char* name, KeyCode negative, KeyCode positive) {
    float keys = (Input::GetKey(positive) ? 1.0f : 0.0f) - (Input::GetKey(negative) ? 1.0f : 0.0f);
    float axis = Input::GetAxisRaw(name);
    return Mathf::Abs(keys) > Mathf::Abs(axis) ? keys : axis;
}
} // namespace

void DesktopControls::Update() {
    if (gear && (Input::GetKeyDown(KeyCode::E) || Input::GetKeyDown(KeyCode::Tab) ||
                 Input::GetKeyDown(KeyCode::JoystickButton0)))
        gear->ChangeGear();
    if (!wheel) return;
    // The right trigger drives forward and the left one in reverse, as the up and down keys do.
    float throttle = Axis("Vertical", KeyCode::S, KeyCode::W);
    if (Input::GetKey(KeyCode::JoystickButton9))
        throttle = 1.0f;
    else if (Input::GetKey(KeyCode::JoystickButton8))
        throttle = -1.0f;
    const float steer = Axis("Horizontal", KeyCode::A, KeyCode::D);
    const bool drive = Mathf::Abs(throttle) > deadZone;
    if (drive) {
        const bool forward = throttle > 0.0f;
        if (gear && gear->Forward() != forward) gear->ChangeGear();
        if (!wheel->isSteeringWheelPressed()) {
            wheel->SetHeld(true);
            _holding = wheel->isSteeringWheelPressed();
        }
    } else if (_holding) {
        wheel->SetHeld(false);
        _holding = false;
    }
    if (!_holding) return;
    // Held by the keys: turn toward the lock the keys ask for, or back to the centre.
    const float target = Mathf::Abs(steer) > deadZone ? steer * wheel->steeringWheelMaximumsteerAngle : 0.0f;
    const float step = turnSpeed * Time::deltaTime();
    float angle = wheel->steeringWheelAngle;
    angle = angle < target ? Mathf::Min(angle + step, target) : Mathf::Max(angle - step, target);
    wheel->TurnTo(angle);
}

void DesktopControls::OnDisable() {
    if (_holding && wheel) wheel->SetHeld(false);
    _holding = false;
}
