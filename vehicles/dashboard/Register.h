// Registers the dashboard controls (steering wheel, joystick, gear lever and lamps, Steer,
// Dashboard, DashButton, Joy, ChangeVehicle, the desktop key bridge and the dashboard layout)
// with their serialised fields and the methods event lists call. Call after the engine's
// registrations (UI, render, vcam), RegisterLevelTypes (the SteeringDirection enumeration)
// and RegisterCameraTypes.
#pragma once

void RegisterDashboardTypes();
