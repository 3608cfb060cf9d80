// Registers the core engine types (GameObject, Transform, Behaviour, MonoBehaviour) with the
// type registry. Call once at start-up (the app and test fixtures do).
#pragma once

namespace engine {
void RegisterCoreTypes();
}
