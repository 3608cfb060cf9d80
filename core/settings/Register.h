// Registers the toolkit's audio manager, settings panel and their records and enumerations
// with the type registry. Call once at start-up after the engine's own registrations.
#pragma once

void RegisterToolkitSettingsTypes();
