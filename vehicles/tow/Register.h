// Registration of the tow truck's component types.
#pragma once

/// Registers TowController, TowHookController and the on-screen TowPad with its buttons.
void RegisterTowTypes();
