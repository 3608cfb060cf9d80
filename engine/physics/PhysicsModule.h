// Registration and installation of the physics subsystem (Bullet behind our components).
#pragma once

namespace engine {

class Engine;

/// Registers Rigidbody, the colliders, WheelCollider and their records with the type registry.
void RegisterPhysicsTypes();

/// Creates the physics world for this engine and joins the fixed step: wheel colliders
/// (suspension, tyre friction), one Bullet step of fixedDeltaTime, then trigger and collision
/// callbacks. The world ends with the engine.
void InstallPhysics(Engine& engine);

} // namespace engine
