// Registers the scene folder's types (LoadSceneOnStart) with the type registry. Call once at
// start-up, after RegisterCoreTypes (the app and test fixtures do).
#pragma once

namespace engine {
void RegisterSceneTypes();
}
