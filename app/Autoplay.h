// The autoplay driver: a bot that plays the game scene as a player does, through the pointer:
// it holds the steering wheel's touch area to drive, circles the finger around the wheel to
// steer, and taps the gear button to reverse; it taps Play on the menu, Next on the
// level-complete panel (the plain reward) and Retry on the level-fail panel.
// Headless runs and demos show the levels being played.
#pragma once

namespace engine {
class Engine;
}

namespace cockpit {

/// Adds the bot to the frame loop. Each frame it looks at the level manager's car, controls
/// and goal and queues the pointer for the next frame.
void InstallAutoplay(engine::Engine& engine);

} // namespace cockpit
