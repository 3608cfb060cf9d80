// SteeringDirection: the local axis about which a dashboard model (steering wheel, gear
// lever) turns. Shared by the dashboard records of the level manager and the dashboard
// controls.
#pragma once

enum class SteeringDirection { XAxis = 0, YAxis = 1, ZAxis = 2, XInverse = 3, YInverse = 4, ZInverse = 5 };
