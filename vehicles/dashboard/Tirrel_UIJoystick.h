// Tirrel_UIJoystick: a two-axis on-screen joystick for the crane arm and the water cannon.
// The touch area sits over the cockpit's lever model; the finger's offset from the area's
// centre, as a fraction of the background's radius (at most 1), is eased into `inputVector`
// at 15 per second, and the lever model tilts with it. Released, the input eases back to
// zero, or drops to zero at once when its vertical part is already zero.
//
// The crane and the fire truck find it on the second child of the scene object "Canvas".
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Camera;
class RectTransform;
} // namespace engine

class Tirrel_UIJoystick : public engine::MonoBehaviour,
                          public engine::IPointerDownHandler,
                          public engine::IDragHandler,
                          public engine::IPointerUpHandler {
public:
    /// Rate at which the input follows the finger, per second.
    static constexpr float kEaseRate = 15.0f;

    /// The joystick's background; half its width is the joystick's radius (pixels).
    engine::Ref<engine::RectTransform> backgroundSprite;
    /// The knob.
    engine::Ref<engine::RectTransform> handleSprite;
    /// Output: each axis -1..1.
    engine::Vector2 inputVector;
    /// Lever tilt at full input, degrees.
    float maxRotationAngle = 45.0f;
    /// Screen position of the touch area's centre, pixels.
    engine::Vector2 joystickPosition;
    engine::Ref<engine::Camera> _camera;
    /// The 3D lever model.
    engine::Ref<engine::Transform> _joystick;
    bool _dragging = false;
    /// Finger position relative to joystickPosition, pixels.
    engine::Vector2 direction;

    float inputHorizontal() const { return inputVector.x; }
    void SetInputHorizontal(float v) { inputVector.x = v; }
    float inputVertical() const { return inputVector.y; }
    void SetInputVertical(float v) { inputVector.y = v; }
    /// Length of inputVector.
    float Magnitude() const { return inputVector.magnitude(); }
    bool isPressed() const { return _dragging; }

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

protected:
    void Start() override;
    void Update() override;
};
