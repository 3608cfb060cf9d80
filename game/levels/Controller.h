// Controller: the controls a level shows: the steering wheel with the gear lever, or the
// joystick.
#pragma once

enum class Controller { Steering = 0, Joystick = 1 };
