/*
 * Lets keys and a controller work a joystick by writing the two values its pointer handlers write,
 * _dragging and direction, so its own Update does the easing and the tilting. Each frame it picks
 * the first shown joystick, lets go of one it held before if that is another, then takes or frees
 * the shown one. The hook button is handled last and needs no joystick.
 */
#include "vehicles/dashboard/DesktopJoystick.h"

#include "vehicles/dashboard/Tirrel_UIJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
float Axis(const char* name, KeyCode negative, KeyCode positive) {
    float keys = (Input::GetKey(positive) ? 1.0f : 0.0f) - (Input::GetKey(negative) ? 1.0f : 0.0f);
    float axis = Input::GetAxisRaw(name);
    return Mathf::Abs(keys) > Mathf::Abs(axis) ? keys : axis;
}
} // namespace

void DesktopJoystick::Update() {
    Tirrel_UIJoystick* shown = nullptr;
    for (auto& j : joysticks)
        if (j && j->isActiveAndEnabled()) {
            shown = j.get();
            break;
        }
    // A joystick hidden while the keys held it must be let go here, or its _dragging flag would
    // stay set with no key down.
    if (_held && _held.get() != shown) {
        _held->_dragging = false;
        _held = nullptr;
    }
    if (shown) {
        Vector2 tilt(Axis("Horizontal", KeyCode::A, KeyCode::D), Axis("Vertical", KeyCode::S, KeyCode::W));
        bool pushed = tilt.magnitude() > deadZone;
        // A finger's hold has _dragging set while _held is not this joystick, so the keys leave it
        // alone.
        if (pushed && (!shown->isPressed() || _held.get() == shown)) {
            // As a finger dragged that far from the centre: the joystick eases towards it.
            float r = shown->backgroundSprite ? shown->backgroundSprite->sizeDelta().x / 2.0f : 1.0f;
            // Two keys at once give (1, 1), length 1.41; this makes it about (0.71, 0.71), so a
            // diagonal is no stronger than a single key.
            if (tilt.magnitude() > 1.0f) tilt = tilt.normalized();
            shown->_dragging = true;
            // The joystick divides by the same radius: with a background 200 wide, a tilt of 0.5
            // becomes 50 pixels and comes back as 0.5.
            shown->direction = tilt * r;
            _held = shown;
        } else if (!pushed && _held.get() == shown) {
            shown->_dragging = false;
            _held = nullptr;
        }
    }
    bool press = Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return) ||
                 Input::GetKeyDown(KeyCode::JoystickButton1);
    // Invoking onClick directly does not depend on a pointer hitting the button, so its visibility
    // has to be checked here.
    if (press && hookButton && hookButton->gameObject()->activeInHierarchy()) hookButton->onClick.Invoke();
}
