// Registers the passengers (Passenger, PassengerManager) with their fields and methods.
#pragma once

void RegisterPassengerTypes();
