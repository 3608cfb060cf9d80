// Controller: the controls a level shows: the steering wheel with the gear lever, or the
// joystick.
#pragma once

#include "engine/core/EnumNames.h"

/// Steering = 0, Joystick = 1; the enumerators' names are the stored names.
CC_ENUM(Controller, Steering, Joystick);
