// What the autoplay bot heeds in the level world: red lights at the stop lines ahead and the
// railway crossings while a train runs or is about to. The bot asks for a speed limit and
// keeps under it, so it creeps up to a stop line and waits there. A taxi stands while its
// passenger walks to it.
#pragma once

namespace engine {
class Transform;
}

namespace cockpit {

/// The highest speed (km/h) the bot may drive at now, given the red stop lines and busy
/// crossings ahead of the car; a large number when nothing is in the way, 0 to stand.
/// levelId names the level being played (the level manager's instance id): the level's
/// lights, trains and passengers are looked up again when it changes.
float WorldSpeedLimit(const engine::Transform& car, bool forward, int levelId);

} // namespace cockpit
