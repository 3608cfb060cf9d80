// Registration of the fire level's component types.
#pragma once

/// Registers Fire and FireManager.
void RegisterFireTypes();
