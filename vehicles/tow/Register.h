// Registration of the tow truck's component types.
#pragma once

/// Registers TowController and TowHookController.
void RegisterTowTypes();
