// Registers the sound manager and the settings panel with the type registry. Call once at
// start-up after the engine's own registrations.
#pragma once

void RegisterSettingsTypes();
