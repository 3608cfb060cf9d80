#include "app/Autoplay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "game/levels/LevelProperties.h"
#include "vehicles/car/CorvaneCarController.h"

#include <cmath>

namespace cockpit {

namespace {

using namespace engine;

/// km/h the bot cruises at.
constexpr float kCruiseSpeed = 45.0f;
/// Metres from the goal at which it brakes to a stop.
constexpr float kArriveDistance = 10.0f;
/// Degrees off the goal's bearing before it steers.
constexpr float kSteerDeadZone = 4.0f;

struct Bot {
    bool forward = false, brake = false, left = false, right = false;
    bool arrived = false;
    const void* level = nullptr;

    static void Set(KeyCode key, bool& held, bool want) {
        if (held == want) return;
        held = want;
        if (want) ScriptedInput::PressKey(key);
        else ScriptedInput::ReleaseKey(key);
    }

    void Drive() {
        auto* car = FindObjectOfType<CorvaneCarController>();
        auto* props = FindObjectOfType<LevelProperties>();
        if (!car || !props || !props->endPoint) {
            Apply(false, false, false, false);
            return;
        }
        if (props != level) {
            level = props;
            arrived = false;
        }
        Vector3 local = car->transform()->InverseTransformPoint(props->endPoint->position());
        float distance = Vector2(local.x, local.z).magnitude();
        // Bearing of the goal from the car's nose, degrees, positive to the right.
        float bearing = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
        if (distance < kArriveDistance && !arrived) {
            arrived = true;
            Debug::Log("Autoplay: reached the goal");
        }
        bool go = !arrived && car->carSpeed < kCruiseSpeed;
        bool stop = arrived && car->carSpeed > 1.0f;
        Apply(go, stop, !arrived && bearing < -kSteerDeadZone, !arrived && bearing > kSteerDeadZone);
    }

    void Apply(bool w, bool s, bool a, bool d) {
        Set(KeyCode::W, forward, w);
        Set(KeyCode::S, brake, s);
        Set(KeyCode::A, left, a);
        Set(KeyCode::D, right, d);
    }
};

} // namespace

void InstallAutoplay(Engine& engine) {
    auto bot = std::make_shared<Bot>();
    // After Update, so that it reads this frame's car and queues keys for the next frame.
    engine.AddHook(EnginePhase::AfterUpdate, 900, [bot] { bot->Drive(); });
}

} // namespace cockpit
