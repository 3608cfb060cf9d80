#include "app/Autoplay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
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
/// Metres ahead within which an obstacle makes it steer around.
constexpr float kLookAhead = 14.0f;
/// Half the width (m) of the corridor the car needs, with a little room on each side.
constexpr float kHalfWidth = 1.1f;

// True when nothing but the car itself (or a trigger) lies on the segment from a to b.
bool Clear(Vector3 a, Vector3 b, const Transform* car) {
    Vector3 d = b - a;
    float length = d.magnitude();
    if (length < 0.01f) return true;
    for (const RaycastHit& hit : Physics::RaycastAll(a, d / length, length)) {
        if (!hit.collider || hit.collider->isTrigger) continue;
        if (hit.collider->transform()->IsChildOf(car)) continue;
        return false;
    }
    return true;
}

// Free distance along a direction from the car's nose, up to kLookAhead. Three rays, from
// the middle and both front corners, so that a thin post between them is not missed.
float FreeDistance(Vector3 nose, Vector3 dir, Vector3 side, const Transform* car) {
    float best = kLookAhead;
    for (float offset : {-kHalfWidth, 0.0f, kHalfWidth})
        for (const RaycastHit& hit : Physics::RaycastAll(nose + side * offset, dir, kLookAhead)) {
            if (!hit.collider || hit.collider->isTrigger || hit.collider->transform()->IsChildOf(car))
                continue;
            best = Mathf::Min(best, hit.distance);
        }
    return best;
}

struct Bot {
    bool forward = false, brake = false, left = false, right = false;
    bool arrived = false;
    /// Instance id of the level the bot is driving (a new level starts a new drive).
    int level = 0;
    /// Side it passes an obstacle on (-1 left, +1 right, 0 none), kept until the way is clear.
    int avoidSide = 0;
    /// Seconds it has been pushing without moving, and seconds left of backing out.
    float stuckFor = 0.0f, reverseFor = 0.0f;

    static void Set(KeyCode key, bool& held, bool want) {
        if (held == want) return;
        held = want;
        if (want)
            ScriptedInput::PressKey(key);
        else
            ScriptedInput::ReleaseKey(key);
    }

    void Drive() {
        auto* car = FindObjectOfType<CorvaneCarController>();
        auto* props = FindObjectOfType<LevelProperties>();
        if (!car || !props || !props->endPoint) {
            Apply(false, false, false, false);
            return;
        }
        if (props->GetInstanceID() != level) {
            level = props->GetInstanceID();
            arrived = false;
        }
        Transform* t = car->transform();
        Vector3 goal = props->endPoint->position();
        Vector3 local = t->InverseTransformPoint(goal);
        float distance = Vector2(local.x, local.z).magnitude();
        // Bearing of the goal from the car's nose, degrees, positive to the right. When the
        // goal is out of sight (behind buildings), keep going the way the car points.
        Vector3 eye = t->position() + Vector3::up();
        float bearing = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
        if (!Clear(eye, goal + Vector3::up(), t) && std::fabs(bearing) < 90.0f) bearing = 0.0f;
        float cruise = kCruiseSpeed;
        // Something right ahead (a cone, a wall): turn to the side with more room.
        Vector3 nose = t->position() + Vector3::up() * 0.4f + t->forward() * 2.5f;
        Vector3 flat = Vector3(t->forward().x, 0, t->forward().z).normalized();
        Vector3 side = Vector3::Cross(Vector3::up(), flat);
        if (FreeDistance(nose, flat, side, t) < kLookAhead) {
            if (avoidSide == 0) {
                Quaternion turnLeft = Quaternion::Euler(0, -30, 0), turnRight = Quaternion::Euler(0, 30, 0);
                float leftRoom = FreeDistance(nose, turnLeft * flat, turnLeft * side, t);
                float rightRoom = FreeDistance(nose, turnRight * flat, turnRight * side, t);
                avoidSide = leftRoom > rightRoom ? -1 : 1;
            }
            bearing = 30.0f * float(avoidSide);
            cruise = 15.0f;
        } else {
            avoidSide = 0;
        }

        // Pushing against something without moving: back out for a moment, wheels turned
        // the other way.
        float dt = Time::deltaTime();
        if (reverseFor > 0.0f) {
            reverseFor -= dt;
            Apply(false, true, bearing > 0.0f, bearing < 0.0f);
            return;
        }
        stuckFor = (forward && car->carSpeed < 2.0f) ? stuckFor + dt : 0.0f;
        if (stuckFor > 1.0f) {
            stuckFor = 0.0f;
            reverseFor = 1.5f;
        }
        if (distance < kArriveDistance && !arrived) {
            arrived = true;
            Debug::Log("Autoplay: reached the goal");
        }
        bool go = !arrived && car->carSpeed < cruise;
        bool stop = (arrived && car->carSpeed > 1.0f) || car->carSpeed > cruise + 10.0f;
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
