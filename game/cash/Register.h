// Registers the coin and unlock managers (CashManager, VehicleUnlockManager) with the type
// registry. Call once at start-up after the engine's own registrations.
#pragma once

void RegisterCashTypes();
