// Tirrel_UISteeringWheelController: the on-screen steering wheel. An invisible touch area lies
// over the cockpit's wheel model; holding it makes the vehicle drive, and dragging the finger
// around its centre turns the wheel. The wheel accumulates the finger's angular motion about
// the centre (clockwise turns it right on both halves), clamps it to the full lock, and
// returns to the centre by a fixed step per frame once released. The vehicle reads `input`
// (-1..1 in steps of 0.01) and the pressed flag.
//
// The touch area's EventTrigger delivers the pointer: down presses, drag moves the finger,
// end of drag and up release. Disabling the component releases the wheel and zeroes the input,
// which is how hiding the steering controls stops the vehicle.
#pragma once

#include "game/levels/SteeringDirection.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"

#include <utility>
#include <vector>

namespace engine {
class Camera;
class CanvasGroup;
class EventTrigger;
class Image;
class RectTransform;
struct PointerEventData;
} // namespace engine

class Tirrel_UISteeringWheelController : public engine::MonoBehaviour {
public:
    /// The touch area's image, taken from the same object when the component wakes.
    engine::Ref<engine::Image> steeringWheelTexture;
    /// Output: -1 (full left) .. 1 (full right), in steps of 0.01.
    float input = 0.0f;
    /// Current wheel angle, degrees, positive to the right.
    float steeringWheelAngle = 0.0f;
    /// Largest wheel angle either way, degrees.
    float steeringWheelMaximumsteerAngle = 270.0f;
    /// Degrees per frame by which the released wheel returns to the centre.
    float steeringWheelResetPosSpeed = 20.0f;
    /// Screen pixels around the centre in which dragging does not turn the wheel.
    float steeringWheelCenterDeadZoneRadius = 5.0f;
    engine::Ref<engine::RectTransform> steeringWheelRect;
    engine::Ref<engine::CanvasGroup> steeringWheelCanvasGroup;
    /// Angle of the touch point (0..180 degrees from screen up) at the previous step.
    float steeringWheelTempAngle = 0.0f;
    /// Angle of the touch point at this step.
    float steeringWheelNewAngle = 0.0f;
    /// The wheel is held.
    bool steeringWheelPressed = false;
    /// The 3D wheel model (set per level).
    engine::Ref<engine::Transform> _steeringWheel;
    /// The local axis the model turns about (set per level).
    SteeringDirection steeringDirection = SteeringDirection::XAxis;
    /// Screen position of the wheel's centre, pixels.
    engine::Vector2 steeringWheelCenter;
    /// Screen position of the finger, pixels.
    engine::Vector2 steeringWheelTouchPos;
    engine::Ref<engine::EventTrigger> eventTrigger;
    /// The camera that sees the dashboard.
    engine::Ref<engine::Camera> _camera;

    bool isSteeringWheelPressed() const { return steeringWheelPressed; }

    /// The level's wheel model and the axis it turns about; the touch area moves over the
    /// model where the camera shows it.
    void SetDashboardWheel(SteeringDirection direction, engine::Transform* steeringWheel);

    /// Holds or lets go of the wheel without a pointer (the keyboard and gamepad bridge): the
    /// same press state and press event a touch gives. A disabled wheel cannot be held.
    void SetHeld(bool held);
    /// Turns the wheel to an angle in degrees (clamped to the full lock), as a finger would;
    /// the input follows at the next update.
    void TurnTo(float angle);

    /// Unsigned angle (0..180 degrees) between screen up and the vector from the wheel's
    /// centre to the touch point; 0 when that vector has no length.
    float TouchAngle() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlaceOverModel();
    void SetUpEvents();
    void PressStep(const engine::PointerEventData& e);
    void DragStep(const engine::PointerEventData& e);
    void ReleaseStep();
    void TurningStep();
    void TurnModel();
    void RefreshCenter();

    /// The trigger entries this wheel added (entry index, listener id), removed again when
    /// the wheel is destroyed before its trigger.
    std::vector<std::pair<size_t, int>> _listeners;
};
