// The autoplay bot's truck work: whenever a level shows the joystick controls, it works the
// crane or the water cannon through the joystick's touch area and the hook button, as a
// player's finger would.
#pragma once

#include "engine/math/Vector2.h"

#include <functional>

class LevelManager;

namespace cockpit {

class TruckBot {
public:
    /// One frame of truck work. True when the bot is working a truck tool this frame (the
    /// driving bot then leaves the pointer alone); releaseWheel lets go of the steering wheel
    /// first if the driving bot holds it.
    bool Step(LevelManager& manager, const std::function<void()>& releaseWheel);

private:
    bool Crane(LevelManager& manager);
    bool Cannon(LevelManager& manager);
    void Finger(engine::Vector2 centre, float x, float y);
    void Lift();

    bool _down = false;
    float _x = 0.0f, _y = 0.0f;
    /// Frames left of a tap on the hook button (down, then up).
    int _tapFrames = 0;
    float _sinceTap = 10.0f;
};

} // namespace cockpit
