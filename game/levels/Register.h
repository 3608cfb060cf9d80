// Registers the level folder's types with the type registry: the enumerations Controller and
// SteeringDirection, the records Level, LevelOrder and DashBoards, and the components
// LevelProperties and LevelManager with their serialised fields and the methods that event
// lists and Invoke call. Call once at start-up after the engine's own registrations (the app
// and test fixtures do).
#pragma once

void RegisterLevelTypes();
