// Registers the objectives and triggers of the level world (ParkingSpot, TriggerVehicleEvent,
// TriggerEvent, CarBoundryDetector, WreckedVehicle, VehicleDropArea) with their serialised
// fields. Call after the engine's registrations (physics, render).
#pragma once

void RegisterObjectiveTypes();
