// SteeringDirection: the local axis about which a dashboard model (steering wheel, gear
// lever) turns. Shared by the dashboard records of the level manager and the dashboard
// controls.
#pragma once

#include "engine/core/EnumNames.h"

/// XAxis = 0 ... ZInverse = 5; the enumerators' names are the stored names.
CC_ENUM(SteeringDirection, XAxis, YAxis, ZAxis, XInverse, YInverse, ZInverse);
