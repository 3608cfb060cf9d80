// Registers the object pool, its records and the example poolable with the type registry.
// Call once at start-up after the engine's own registrations.
#pragma once

void RegisterPoolTypes();
