// Registers the traffic of the level world (TrafficLight, TrafficLightsManager, LightChecker,
// TrafficCar, TraffiCars, TrafficCarManager) with their serialised fields and methods. Call
// after the engine's registrations (physics, spline).
#pragma once

void RegisterTrafficTypes();
