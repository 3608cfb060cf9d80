// DesktopJoystick: the keyboard and a game controller work the trucks' joystick and hook
// button, so that the crane and fire levels play without a touch screen. While a joystick's
// touch area is shown and no finger holds it, the arrow keys, W/A/S/D and the controller's
// stick drag it as a finger would (full deflection at full tilt); Space, Enter or the
// controller's B button press the hook button when it is shown.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <vector>

namespace engine {
class Button;
}
class Tirrel_UIJoystick;

class DesktopJoystick : public engine::MonoBehaviour {
public:
    /// The joysticks it may drive; the first one shown is driven.
    std::vector<engine::Ref<Tirrel_UIJoystick>> joysticks;
    /// The hook button.
    engine::Ref<engine::Button> hookButton;
    /// Axis values inside this band count as untouched.
    float deadZone = 0.2f;

protected:
    void Update() override;

private:
    /// The joystick the keys hold now, if any.
    engine::Ref<Tirrel_UIJoystick> _held;
};
