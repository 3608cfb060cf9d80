// The autoplay driver: a simple bot that drives the level's player car to the level's goal
// through the same keys a player presses (W, S, A, D), so headless runs and demos show a
// level being played.
#pragma once

namespace engine {
class Engine;
}

namespace cockpit {

/// Adds the bot to the frame loop. Each frame it looks at the player car and the goal of the
/// current level and queues the keys for the next frame: throttle up to a cruising speed,
/// steering towards the goal, braking to a stop on arrival.
void InstallAutoplay(engine::Engine& engine);

} // namespace cockpit
