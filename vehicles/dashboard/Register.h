// Registers the dashboard controls (steering wheel, joystick, gear lever and lamps, Steer,
// Dashboard, DashButton, Joy, ChangeVehicle) with their serialised fields and the methods
// event lists call. Call after the engine's registrations (UI, render, vcam) and after
// RegisterLevelTypes (the SteeringDirection enumeration).
#pragma once

void RegisterDashboardTypes();
