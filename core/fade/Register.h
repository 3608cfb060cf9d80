// Registers the screen fade with the type registry. Call once at start-up after the
// engine's own registrations.
#pragma once

void RegisterFadeTypes();
