/*
 * Plays the special vehicles' equipment by feeding scripted touches and key presses to the input
 * layer, one call to Step per frame. Step first finishes a tap in progress, then lets towing have
 * its turn, and turns to the crane and then the water cannon while the level's joystick is
 * showing. One simulated finger is shared by the crane's and cannon's sticks and the hook button,
 * so its state and last position must stay in step with the events sent. Step returns true while
 * the bot is occupied with the equipment, and LetGo drops whatever is still held.
 */
#include "app/autoplay/TruckBot.h"

#include "game/levels/LevelManager.h"
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/crane/CraneController.h"
#include "vehicles/dashboard/Tirrel_UIJoystick.h"
#include "vehicles/fire/FireBrigaeController.h"
#include "vehicles/tow/TowController.h"
#include "vehicles/tow/TowHookController.h"
#include "world/fire/Fire.h"
#include "world/objectives/VehicleDropArea.h"
#include "world/objectives/WreckedVehicle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace cockpit {

using namespace engine;

namespace {

/// Seconds between two taps on the hook button.
constexpr float kTapInterval = 1.5f;
/// Metres along the arm from the base's pivot to the jaw with the arm at local z 0.
constexpr float kJawOffset = 2.85f;
/// Degrees of cannon error that ask for the full joystick.
constexpr float kFullAimError = 12.0f;
/// Metres the water jet drops over its flight, aimed above the fire.
constexpr float kJetDrop = 0.6f;

// Heading in degrees from +z towards +x, ignoring height: a target straight along +x gives 90.
float Yaw(Vector3 from, Vector3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * Mathf::Rad2Deg;
}
float Flat(Vector3 a, Vector3 b) {
    return Vector2(a.x - b.x, a.z - b.z).magnitude();
}
// Maps an angle in 0 to 360 onto -180 to 180, so 350 becomes -10 and a small error stays small.
float Signed(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

} // namespace

// The first call ignores x and y and only presses at the centre; the drag starts on the next call.
// The last position is kept because Lift needs it for the release.
void TruckBot::Finger(Vector2 centre, float x, float y) {
    // The finger lands on the joystick's centre and drags from there: a full deflection
    // reaches beyond the touch area itself.
    if (!_down) {
        ScriptedInput::PointerDown(centre);
        _down = true;
        x = centre.x;
        y = centre.y;
    } else if (std::fabs(x - _x) > 0.01f || std::fabs(y - _y) > 0.01f) {
        ScriptedInput::PointerMove({x, y});
    }
    _x = x;
    _y = y;
}

void TruckBot::Lift() {
    if (!_down) return;
    ScriptedInput::PointerUp({_x, _y});
    _down = false;
}

// Clears the tap and hook counters too, so that the next Step does not spend a frame ending a
// press already released here. _hookTried is left as it is.
void TruckBot::LetGo() {
    Lift();
    if (_arrow) ScriptedInput::ReleaseKey(KeyCode(_arrow));
    _arrow = 0;
    if (_hookFrames > 0) ScriptedInput::ReleaseKey(KeyCode::P);
    _hookFrames = 0;
    _tapFrames = 0;
}

// Unscaled time keeps the gap between taps independent of the game's time scale.
bool TruckBot::Step(LevelManager& manager, const std::function<void()>& releaseWheel) {
    _sinceTap += Time::unscaledDeltaTime();
    if (_tapFrames > 0) {
        // The second frame of a tap lifts the finger off the button.
        if (--_tapFrames == 0) Lift();
        return true;
    }
    if (Tow(manager, releaseWheel)) return true;
    bool working = manager.joystick && manager.joystick->activeInHierarchy();
    if (!working) {
        Lift();
        return false;
    }
    releaseWheel();
    // Cannon is tried only when Crane declines. If both decline, the finger is lifted but the step
    // still counts as busy, since the joystick is showing.
    if (Crane(manager) || Cannon(manager)) return true;
    Lift();
    return true;
}

bool TruckBot::Tow(LevelManager& manager, const std::function<void()>& releaseWheel) {
    // P was pressed in an earlier step and is released here, so the key is held across a frame.
    if (_hookFrames > 0) {
        if (--_hookFrames == 0) ScriptedInput::ReleaseKey(KeyCode::P);
        return true;
    }
    if (!manager.currentCarController) return false;
    CorvaneCarController& truck = *manager.currentCarController;
    // Component lookups are repeated only when the vehicle or the hierarchy version changes.
    if (!(_towVehicle == truck.gameObject()) || _towHierarchy != engine::GameObject::hierarchyVersion()) {
        _towVehicle = truck.gameObject();
        _towHierarchy = engine::GameObject::hierarchyVersion();
        _hook = truck.gameObject()->GetComponent<TowHookController>();
        _boom = truck.gameObject()->GetComponentInChildren<TowController>();
    }
    TowHookController* hook = _hook.get();
    TowController* boom = _boom.get();
    // Any of these ends the tow work, and an arrow still held must be released or the boom would
    // keep getting it. _hookTried limits the bot to one press of P.
    if (!hook || !boom || !boom->expander || hook->isVehicleAttached || _hookTried || !truck.applyBrakes) {
        if (_arrow) ScriptedInput::ReleaseKey(KeyCode(_arrow));
        _arrow = 0;
        return false;
    }
    // Stopped beside the car: swing the boom out on the car's side and wait for the expander.
    releaseWheel();
    auto* body = truck.gameObject()->GetComponent<Rigidbody>();
    if (body && body->velocity().magnitude() > 0.3f) return true;
    GameObject* car = GameObject::FindWithTag(TowHookController::kVehicleTag);
    if (!car) return false;
    if (!_arrow) {
        // The car's position in the truck's own space gives the side: x = 2 is to the right, so
        // the right arrow is held over the following steps.
        bool right = truck.transform()->InverseTransformPoint(car->transform()->position()).x > 0.0f;
        _arrow = int(right ? KeyCode::RightArrow : KeyCode::LeftArrow);
        ScriptedInput::PressKey(KeyCode(_arrow));
        return true;
    }
    // Ready only when the rotation has ended and the expander is within a millimetre of its limit.
    bool out = !boom->isRotating && std::fabs(boom->expander->localPosition().z - boom->expandLimit) < 1e-3f;
    if (!out) return true;
    ScriptedInput::ReleaseKey(KeyCode(_arrow));
    _arrow = 0;
    ScriptedInput::PressKey(KeyCode::P);
    _hookFrames = 1;
    _hookTried = true;
    return true;
}

bool TruckBot::Crane(LevelManager& manager) {
    if (!manager.currentCarController) return false;
    auto* crane = manager.currentCarController->gameObject()->GetComponent<CraneController>();
    if (!crane || !crane->craneBase || !crane->craneArm || !crane->jawBase) return false;
    if (crane->jawDrop) {
        Lift();
        return true;
    }
    // A child under jawVehiclePos means the jaw holds a vehicle, which switches the goal from the
    // wreck to the drop area.
    bool carrying = crane->jawVehiclePos && crane->jawVehiclePos->childCount() > 0;
    // Found what it looks for: let go of the joystick and press the hook button.
    if ((carrying && crane->dropArea) || (!carrying && crane->currentVehicle)) {
        Lift();
        if (crane->hookButton && _sinceTap > kTapInterval) {
            Vector3 p = crane->hookButton->gameObject()->GetComponent<RectTransform>()->position();
            // The finger's position must be the button's, so that the next Step's Lift releases
            // over it and completes the tap.
            _x = p.x;
            _y = p.y;
            ScriptedInput::PointerDown({p.x, p.y});
            _down = true;
            _tapFrames = 1;
            _sinceTap = 0.0f;
        }
        return true;
    }
    Vector3 goal;
    if (carrying) {
        if (!_dropArea) _dropArea = Ref<VehicleDropArea>(FindObjectOfType<VehicleDropArea>());
        VehicleDropArea* area = _dropArea.get();
        if (!area) return false;
        goal = area->transform()->position();
    } else {
        if (!_wreck) _wreck = Ref<WreckedVehicle>(FindObjectOfType<WreckedVehicle>());
        WreckedVehicle* wreck = _wreck.get();
        if (!wreck) return false;
        goal = wreck->targetPos ? wreck->targetPos->position() : wreck->transform()->position();
    }
    // The touch area the crane reads: its own joystick, or the level's while it has none.
    Tirrel_UIJoystick* stick =
        crane->joystick ? crane->joystick.get() : manager.joystick->GetComponent<Tirrel_UIJoystick>();
    if (!stick || !stick->backgroundSprite) return false;
    Vector3 base = crane->craneBase->position();
    float cameraYaw = crane->viewCamera ? crane->viewCamera->transform()->eulerAngles().y : 0.0f;
    // Subtracting the camera's yaw makes stick-up mean away from the camera: goal heading 90 with
    // camera yaw 90 gives 0, straight up.
    float angle = (Yaw(base, goal) - cameraYaw) * Mathf::Deg2Rad;
    float reach = Flat(goal, base) - kJawOffset;
    // Stick deflection sets the arm's extension. With limits 2 and 10, a goal 8.85 m away gives
    // reach 6 and m = 0.5. The floor of 0.15 keeps a direction on the stick even when the goal is
    // nearer than the arm's minimum.
    float m = Mathf::Clamp((reach - crane->minExtension) / (crane->maxExtension - crane->minExtension), 0.15f,
                           1.0f);
    float r = stick->backgroundSprite->sizeDelta().x / 2.0f;
    Finger(stick->joystickPosition, stick->joystickPosition.x + std::sin(angle) * m * r,
           stick->joystickPosition.y + std::cos(angle) * m * r);
    return true;
}

bool TruckBot::Cannon(LevelManager& manager) {
    if (!manager.currentCarController) return false;
    auto* truck = manager.currentCarController->gameObject()->GetComponent<FireBrigaeController>();
    if (!truck || !truck->hook) return false;
    if (!truck->canDetect || !truck->joystick || !truck->joystick->backgroundSprite) {
        Lift();
        return true;
    }
    Transform* cannon = truck->hook->transform();
    Fire* next = nullptr;
    float best = Mathf::Infinity;
    // The scene is searched until at least one fire turns up; after that the stored list is used.
    if (!_firesFound) {
        for (Fire* fire : GameObject::FindObjectsOfType<Fire>())
            _fires.emplace_back(fire);
        _firesFound = !_fires.empty();
    }
    for (const Ref<Fire>& ref : _fires) {
        Fire* fire = ref.get();
        if (!fire) continue;
        float d = Vector3::Distance(fire->transform()->position(), cannon->position());
        // Picks the nearest fire not yet marked as decreased, so the aim moves on once the current
        // one is.
        if (!fire->fireDecreased && d < best) {
            best = d;
            next = fire;
        }
    }
    if (!next) {
        Lift();
        return true;
    }
    // The cannon's wanted local angles towards the fire (a little above it: the jet falls).
    Vector3 aim = next->transform()->position() + Vector3(0.0f, kJetDrop, 0.0f) - cannon->position();
    // The cannon's angles are relative to its parent, so the direction must be in the parent's
    // space before they are compared.
    Vector3 local = cannon->parent() ? cannon->parent()->InverseTransformDirection(aim) : aim;
    float wantYaw = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    // Negated because a positive turn about x tips the cannon down.
    float wantPitch = -std::atan2(local.y, Vector2(local.x, local.z).magnitude()) * Mathf::Rad2Deg;
    Vector3 e = cannon->localEulerAngles();
    // Deflection is proportional to the error: 6 degrees off gives half the stick, 12 or more
    // gives all of it, so the cannon eases onto the target.
    float h = Mathf::Clamp((wantYaw - Signed(e.y)) / kFullAimError, -1.0f, 1.0f);
    float v = Mathf::Clamp((wantPitch - Signed(e.x)) / kFullAimError * truck->inverse, -1.0f, 1.0f);
    Tirrel_UIJoystick& stick = *truck->joystick;
    float r = stick.backgroundSprite->sizeDelta().x / 2.0f;
    Finger(stick.joystickPosition, stick.joystickPosition.x + h * r, stick.joystickPosition.y + v * r);
    return true;
}

} // namespace cockpit
