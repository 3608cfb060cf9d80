// Registers the game UI's components (UiManager, UIScaleTween) with the type registry. Call
// once at start-up after the engine's own registrations.
#pragma once

void RegisterGameUiTypes();
