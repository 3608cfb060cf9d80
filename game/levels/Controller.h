// Controller: the controls a level shows: the steering wheel with the gear lever, or the
// joystick.
#pragma once

/// The enumerators in order (Steering = 0, Joystick = 1); their names are the stored names.
#define CC_CONTROLLER_VALUES Steering, Joystick

enum class Controller { CC_CONTROLLER_VALUES };
