// Registration of the player car's component types.
#pragma once

/// Registers CorvaneCarController and CorvaneTouchInput (fields and invokable methods).
/// Needs the physics, audio and render types registered first.
void RegisterCarTypes();
