// Registration of the fire truck's component types.
#pragma once

/// Registers FireBrigaeController and FireExtinguisher.
void RegisterFireTruckTypes();
