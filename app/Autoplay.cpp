#include "app/Autoplay.h"

#include "app/autoplay/TruckBot.h"
#include "app/autoplay/WorldBot.h"

#include "game/levels/LevelManager.h"
#include "game/levels/LevelProperties.h"
#include "game/ui/UiManager.h"
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <string>

namespace cockpit {

namespace {

using namespace engine;

/// km/h the bot keeps to on the open road, and near the goal or a route point.
constexpr float kCruiseSpeed = 32.0f;
constexpr float kSlowSpeed = 16.0f;
/// Metres from the goal (or the next route point) inside which it slows down.
constexpr float kSlowDistance = 14.0f;
/// Metres within which a route point counts as passed.
constexpr float kRoutePointReached = 7.0f;
/// Degrees of bearing that ask for the full lock.
constexpr float kFullLockBearing = 35.0f;
/// Pixels from the wheel's centre at which the finger circles.
constexpr float kFingerRadius = 50.0f;
/// Largest finger motion around the wheel per frame, degrees.
constexpr float kFingerStep = 25.0f;
/// Seconds the bot looks at the counted-up reward before it presses Next.
constexpr float kLookAtReward = 1.2f;

Vector2 Flat(Vector3 p) {
    return {p.x, p.y};
}

// The autoplay bot plays as a player does, through the pointer only: it holds the steering
// wheel's touch area to drive, circles the finger around the wheel's centre to steer, lets go
// to slow down, and lifts the finger to tap the gear button when the goal lies behind it.
// It follows the level's route points (children of an object named "AutoplayRoute" in the
// level, in order) and then the goal. Around the drive it uses the game UI as a player does:
// it taps Play on the menu, waits on the level-complete panel until the reward has counted up,
// takes the plain reward with Next (the coins fly in and the loading screen brings the next
// level), and taps Retry on the level-fail panel.
struct Bot {
    int level = 0;
    size_t routeIndex = 0;
    Ref<Transform> routeRoot, routeObject;
    uint64_t routeHierarchy = 0;
    bool holding = false;
    /// Finger angle clockwise from screen up around the wheel's centre, degrees.
    float finger = 90.0f;
    bool completedSeen = false;
    float afterComplete = 0.0f;
    /// The UI button tapped in this scene (each is tapped once).
    bool playTapped = false, nextTapped = false, retryTapped = false;
    float stuckFor = 0.0f;
    /// Seconds left of backing out after getting stuck.
    float escapeFor = 0.0f;
    /// Works the trucks' tools while a level shows their joystick.
    TruckBot trucks;
    /// Pointer actions, one per frame (a tap needs its down and up in separate frames).
    std::deque<std::function<void()>> queue;

    Vector2 FingerPoint(const Tirrel_UISteeringWheelController& wheel) const {
        float a = finger * Mathf::Deg2Rad;
        return wheel.steeringWheelCenter + Vector2(std::sin(a), std::cos(a)) * kFingerRadius;
    }

    void Press(const Tirrel_UISteeringWheelController& wheel) {
        finger = 90.0f;
        ScriptedInput::PointerDown(FingerPoint(wheel));
        holding = true;
    }
    void Release(const Tirrel_UISteeringWheelController& wheel) {
        ScriptedInput::PointerUp(FingerPoint(wheel));
        holding = false;
    }
    void TapGear(Tirrel_UISteeringWheelController& wheel, GearController& gear) {
        if (holding) Release(wheel);
        Ref<GearController> g(&gear);
        queue.push_back([g] {
            if (auto* area = g ? g->gameObject()->GetComponent<RectTransform>() : nullptr)
                ScriptedInput::PointerDown(Flat(area->position()));
        });
        queue.push_back([g] {
            if (auto* area = g ? g->gameObject()->GetComponent<RectTransform>() : nullptr)
                ScriptedInput::PointerUp(Flat(area->position()));
        });
    }

    /// Queues a tap on a button: down in one frame, up in the next.
    void Tap(const Ref<Button>& button) {
        queue.push_back([button] {
            if (auto* rect = button ? button->gameObject()->GetComponent<RectTransform>() : nullptr)
                ScriptedInput::PointerDown(Flat(rect->position()));
        });
        queue.push_back([button] {
            if (auto* rect = button ? button->gameObject()->GetComponent<RectTransform>() : nullptr)
                ScriptedInput::PointerUp(Flat(rect->position()));
        });
    }
    static bool Showing(const Ref<Button>& button) {
        return button && button->gameObject()->activeInHierarchy();
    }

    Vector3 Target(const LevelProperties& props, Transform* car) {
        Transform* root = props.transform();
        // Looked for again only when the hierarchy changed (most levels have no route).
        if (!(routeRoot == root) || routeHierarchy != GameObject::hierarchyVersion()) {
            routeRoot = root;
            routeHierarchy = GameObject::hierarchyVersion();
            routeObject = root->Find("AutoplayRoute");
        }
        Transform* route = routeObject.get();
        while (route && routeIndex < size_t(route->childCount())) {
            Vector3 p = route->GetChild(int(routeIndex))->position();
            if (Vector2(p.x - car->position().x, p.z - car->position().z).magnitude() > kRoutePointReached)
                return p;
            ++routeIndex;
        }
        return props.endPoint->position();
    }

    void Drive() {
        if (!queue.empty()) {
            queue.front()();
            queue.pop_front();
            return;
        }
        LevelManager* manager = LevelManager::Instance();
        LevelProperties* props = manager ? manager->levelProperties() : nullptr;
        if (!manager || !props || !props->endPoint || !manager->currentCarController ||
            !manager->steeringWheelController || !manager->gearController) {
            holding = false;
            return;
        }
        if (manager->GetInstanceID() != level) {
            level = manager->GetInstanceID();
            routeIndex = 0;
            holding = false;
            completedSeen = false;
            afterComplete = 0.0f;
            stuckFor = escapeFor = 0.0f;
            playTapped = nextTapped = retryTapped = false;
            trucks = TruckBot();
        }
        Tirrel_UISteeringWheelController& wheel = *manager->steeringWheelController;
        GearController& gear = *manager->gearController;
        CorvaneCarController& car = *manager->currentCarController;
        UiManager* ui = UiManager::Instance();

        // The menu: tap Play before anything else.
        if (ui && ui->menuPanel && ui->menuPanel->activeInHierarchy()) {
            if (!playTapped && Showing(ui->playButton)) {
                playTapped = true;
                Tap(ui->playButton);
            }
            return;
        }
        // The level-fail panel: retry.
        if (ui && ui->levelFailPanel && ui->levelFailPanel->activeInHierarchy()) {
            if (holding) Release(wheel);
            trucks.LetGo();
            if (!retryTapped && Showing(ui->levelFailRetry)) {
                retryTapped = true;
                Debug::Log("Autoplay: " + manager->levelName + " failed; retrying");
                Tap(ui->levelFailRetry);
            }
            return;
        }
        if (manager->levelCompleted) {
            if (holding) Release(wheel);
            trucks.LetGo();
            if (!completedSeen) {
                completedSeen = true;
                Debug::Log("Autoplay: " + manager->levelName + " is complete");
            }
            // Next comes up once the reward has counted up; take the plain reward with it.
            if (nextTapped || !ui || !Showing(ui->nextButton)) return;
            afterComplete += Time::unscaledDeltaTime();
            if (afterComplete >= kLookAtReward) {
                nextTapped = true;
                Debug::Log("Autoplay: taking the reward " +
                           (ui->levelRewardText ? ui->levelRewardText->text : "") + " with Next");
                Tap(ui->nextButton);
            }
            return;
        }
        if (trucks.Step(*manager, [&] {
                if (holding) Release(wheel);
            }))
            return;
        // The controls come up with the level; until the wheel takes touches there is nothing
        // to hold.
        if (!wheel.isActiveAndEnabled()) return;

        Transform* t = car.transform();
        Vector3 goal = Target(*props, t);
        Vector3 local = t->InverseTransformPoint(goal);
        float distance = Vector2(local.x, local.z).magnitude();
        float dt = Time::deltaTime();

        // Which way to go: toward a goal ahead in the forward gear, toward one behind in
        // reverse; while backing out of a dead end, the other way for a moment.
        bool wantForward = local.z >= -2.0f || std::fabs(local.x) > -local.z;
        if (escapeFor > 0.0f) {
            escapeFor -= dt;
            wantForward = !wantForward;
        }
        if (gear.Forward() != wantForward) {
            TapGear(wheel, gear);
            return;
        }
        // Bearing of the target from the nose (or from the tail in reverse), degrees, positive
        // to the right. Reversing, the tail goes the way the wheel is turned.
        float bearing = wantForward ? std::atan2(local.x, local.z) : std::atan2(local.x, -local.z);
        bearing *= Mathf::Rad2Deg;
        if (escapeFor > 0.0f) bearing = -bearing;

        float cruise = distance < kSlowDistance ? kSlowSpeed : kCruiseSpeed;
        // Red lights and trains ahead: creep up to the line and wait there.
        cruise = std::min(cruise, WorldSpeedLimit(*t, wantForward, level));
        float speed = std::fabs(car.carSpeed);
        if (cruise < 5.0f) {
            if (holding) Release(wheel);
            return;
        }
        bool go = speed < cruise;
        if (holding && speed > cruise + 6.0f) go = false;
        if (holding && !go && speed > cruise) {
            Release(wheel);
            return;
        }
        if (!holding) {
            if (speed < cruise) Press(wheel);
            return;
        }
        // Pushing without moving (a wall, a kerb): back out for a moment.
        stuckFor = speed < 1.0f ? stuckFor + dt : 0.0f;
        if (stuckFor > 2.0f && escapeFor <= 0.0f) {
            stuckFor = 0.0f;
            escapeFor = 1.5f;
        }
        // Circle the finger until the wheel shows the angle the bearing asks for.
        float want =
            Mathf::Clamp(bearing / kFullLockBearing, -1.0f, 1.0f) * wheel.steeringWheelMaximumsteerAngle;
        float turn = Mathf::Clamp(want - wheel.steeringWheelAngle, -kFingerStep, kFingerStep);
        if (std::fabs(turn) > 0.5f) {
            finger += turn;
            ScriptedInput::PointerMove(FingerPoint(wheel));
        }
    }
};

} // namespace

void InstallAutoplay(Engine& engine) {
    auto bot = std::make_shared<Bot>();
    // After Update, so that it reads this frame's car and queues the pointer for the next frame.
    engine.AddHook(EnginePhase::AfterUpdate, 900, [bot] { bot->Drive(); });
}

} // namespace cockpit
