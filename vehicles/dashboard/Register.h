// Registers the dashboard controls (Tirrel_UISteeringWheelController, GearController) with the
// type registry. Call after RegisterLevelTypes (SteeringDirection).
#pragma once

void RegisterDashboardTypes();
