// Registers the coin, multiplier and unlock components (CashManager, MultiplierHandle,
// CheckMultiplier, VehicleUnlockManager) with the type registry. Call once at start-up after
// the engine's own registrations.
#pragma once

void RegisterCashTypes();
