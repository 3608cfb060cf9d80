// SteeringDirection: the local axis about which a dashboard model (steering wheel, gear
// lever) turns. Shared by the dashboard records of the level manager and the dashboard
// controls.
#pragma once

/// The enumerators in order (XAxis = 0 ... ZInverse = 5); their names are the stored names.
#define CC_STEERING_DIRECTION_VALUES XAxis, YAxis, ZAxis, XInverse, YInverse, ZInverse

enum class SteeringDirection { CC_STEERING_DIRECTION_VALUES };
