// The autoplay bot's truck work: whenever a level shows the joystick controls, it works the
// crane or the water cannon through the joystick's touch area and the hook button, as a
// player's finger would; when the tow truck has stopped beside the broken-down car, it swings
// the boom out over the car with the arrow keys and hooks it with P.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <functional>
#include <vector>

class Fire;
class LevelManager;
class TowController;
class TowHookController;
class VehicleDropArea;
class WreckedVehicle;

namespace engine {
class GameObject;
}

namespace cockpit {

class TruckBot {
public:
    /// One frame of truck work. True when the bot is working a truck tool this frame (the
    /// driving bot then leaves the pointer alone); releaseWheel lets go of the steering wheel
    /// first if the driving bot holds it.
    bool Step(LevelManager& manager, const std::function<void()>& releaseWheel);

    /// Lifts the finger and lets go of the keys (the level is over, a panel needs the pointer).
    void LetGo();

private:
    bool Crane(LevelManager& manager);
    bool Cannon(LevelManager& manager);
    bool Tow(LevelManager& manager, const std::function<void()>& releaseWheel);
    void Finger(engine::Vector2 centre, float x, float y);
    void Lift();

    bool _down = false;
    float _x = 0.0f, _y = 0.0f;
    /// Frames left of a tap on the hook button (down, then up).
    int _tapFrames = 0;
    float _sinceTap = 10.0f;
    /// The arrow key the bot holds for the tow boom (0: none), and the frames left of a P tap.
    int _arrow = 0;
    int _hookFrames = 0;
    bool _hookTried = false;
    /// The level's wreck, drop area and fires, looked up once per level (the bot is made anew
    /// for each level).
    engine::Ref<WreckedVehicle> _wreck;
    engine::Ref<VehicleDropArea> _dropArea;
    std::vector<engine::Ref<Fire>> _fires;
    bool _firesFound = false;
    /// The driven vehicle's tow hook and boom, looked up again only when the vehicle or the
    /// hierarchy (objects, components, activation) changes; most vehicles have neither.
    engine::Ref<engine::GameObject> _towVehicle;
    uint64_t _towHierarchy = 0;
    engine::Ref<TowHookController> _hook;
    engine::Ref<TowController> _boom;
};

} // namespace cockpit
