/*
 * Turns a drag offset into an eased input and tilts the lever model by it. The pointer handlers
 * only record the offset and the dragging flag, which DesktopJoystick may set as well; Update does
 * the rest each frame.
 */
#include "vehicles/dashboard/Tirrel_UIJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
// Clears the colour alone; the object stays active.
void MakeInvisible(RectTransform* rect) {
    if (!rect) return;
    if (auto* image = rect->gameObject()->GetComponent<Image>()) image->color = Color(0, 0, 0, 0);
}
} // namespace

void Tirrel_UIJoystick::Start() {
    if (backgroundSprite && _joystick && _camera) {
        Vector3 screen = _camera->WorldToScreenPoint(_joystick->position());
        Vector3 p = backgroundSprite->position();
        backgroundSprite->SetPosition({screen.x, screen.y, p.z});
    }
    if (backgroundSprite) {
        // Read after the move above, because finger offsets are measured from this centre.
        Vector3 p = backgroundSprite->position();
        joystickPosition = {p.x, p.y};
    }
    MakeInvisible(backgroundSprite.get());
    MakeInvisible(handleSprite.get());
}

void Tirrel_UIJoystick::OnPointerDown(const PointerEventData& e) {
    _dragging = true;
    direction = e.position - joystickPosition;
}

void Tirrel_UIJoystick::OnDrag(const PointerEventData& e) {
    _dragging = true;
    direction = e.position - joystickPosition;
}

void Tirrel_UIJoystick::OnPointerUp(const PointerEventData&) {
    // direction keeps its old value, which Update ignores while nothing drags.
    _dragging = false;
}

void Tirrel_UIJoystick::Update() {
    float r = backgroundSprite ? backgroundSprite->sizeDelta().x / 2.0f : 0.0f;
    // The share of the remaining gap closed this frame: 0.25 at 60 frames per second. The clamp
    // stops a frame longer than 1/15 s from overshooting.
    float t = Mathf::Clamp01(kEaseRate * Time::deltaTime());
    if (_dragging) {
        // Inside the radius the input is proportional to the offset; beyond it, unit length.
        Vector2 target = (r > 0.0f && direction.magnitude() <= r) ? direction / r : direction.normalized();
        // With a radius of 100, an offset of (50, 0) aims at (0.5, 0); from rest, a share of 0.25
        // gives 0.125 first.
        inputVector = inputVector + (target - inputVector) * t;
        if (handleSprite) handleSprite->SetAnchoredPosition(inputVector * r);
    } else if (Mathf::Abs(inputVector.y) < 1e-6f) {
        inputVector = Vector2::zero();
        if (handleSprite) handleSprite->SetAnchoredPosition(Vector2::zero());
    } else {
        inputVector = inputVector + (Vector2::zero() - inputVector) * t;
        if (handleSprite) {
            Vector2 knob = handleSprite->anchoredPosition();
            // The knob eases by the same share as the input, so the two return together.
            handleSprite->SetAnchoredPosition(knob + (Vector2::zero() - knob) * t);
        }
    }
    if (_joystick) {
        // The yaw is the y component of the model's current rotation quaternion, read as if
        // it were degrees: it keeps a lever that does not turn about y (y = 0) unturned.
        float q = _joystick->localRotation().y;
        // At 45 degrees, an input of (0.5, 1) tilts the lever 45 about x and -22.5 about z.
        _joystick->SetLocalRotation(
            Quaternion::Euler(inputVector.y * maxRotationAngle, q, -inputVector.x * maxRotationAngle));
    }
}
