#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"

#include "core/utilities/TransformUtility.h"
#include "game/events/InGameEventsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void Tirrel_UISteeringWheelController::Awake() {
    steeringWheelTexture = gameObject()->GetComponent<Image>();
    if (!steeringWheelTexture) return;
    steeringWheelRect = steeringWheelTexture->rectTransform();
    steeringWheelCanvasGroup = gameObject()->GetComponent<CanvasGroup>();
    PlaceOverModel();
    RefreshCenter();
    SetUpEvents();
}

void Tirrel_UISteeringWheelController::PlaceOverModel() {
    if (!steeringWheelRect || !_steeringWheel || !_camera) return;
    Vector3 screen = _camera->WorldToScreenPoint(_steeringWheel->position());
    // Only x and y: the screen point's z is a depth in the 3D view, not a UI position.
    Vector3 p = steeringWheelRect->position();
    steeringWheelRect->SetPosition({screen.x, screen.y, p.z});
}

void Tirrel_UISteeringWheelController::SetUpEvents() {
    eventTrigger = gameObject()->GetComponent<EventTrigger>();
    if (!eventTrigger) {
        Debug::LogWarning("Tirrel_UISteeringWheelController on '" + gameObject()->name() +
                          "' has no EventTrigger; one was added so that the wheel takes touches.");
        eventTrigger = gameObject()->AddComponent<EventTrigger>();
    }
    auto add = [this](EventTriggerType type, std::function<void(const PointerEventData&)> fn) {
        int id = eventTrigger->Add(type).AddListener(std::move(fn));
        _listeners.emplace_back(eventTrigger->triggers.size() - 1, id);
    };
    add(EventTriggerType::PointerDown, [this](const PointerEventData& e) { PressStep(e); });
    add(EventTriggerType::Drag, [this](const PointerEventData& e) { DragStep(e); });
    auto release = [this](const PointerEventData&) { ReleaseStep(); };
    add(EventTriggerType::EndDrag, release);
    add(EventTriggerType::PointerUp, release);
}

void Tirrel_UISteeringWheelController::OnDestroy() {
    if (!eventTrigger) return;
    for (auto [entry, id] : _listeners)
        if (entry < eventTrigger->triggers.size()) eventTrigger->triggers[entry].callback.RemoveListener(id);
    _listeners.clear();
}

void Tirrel_UISteeringWheelController::SetDashboardWheel(SteeringDirection direction,
                                                         Transform* steeringWheel) {
    steeringDirection = direction;
    _steeringWheel = steeringWheel;
    PlaceOverModel();
    RefreshCenter();
}

float Tirrel_UISteeringWheelController::TouchAngle() const {
    return Vector2::Angle(Vector2::up(), steeringWheelTouchPos - steeringWheelCenter);
}

void Tirrel_UISteeringWheelController::PressStep(const PointerEventData& e) {
    // The trigger keeps delivering while only this component is disabled; a disabled wheel
    // must not drive the vehicle.
    if (!isActiveAndEnabled()) return;
    steeringWheelPressed = true;
    steeringWheelTouchPos = e.position;
    steeringWheelTempAngle = TouchAngle();
    InGameEventsManager::SteerPressed(true);
}

void Tirrel_UISteeringWheelController::DragStep(const PointerEventData& e) {
    steeringWheelTouchPos = e.position;
}

void Tirrel_UISteeringWheelController::ReleaseStep() {
    steeringWheelPressed = false;
    InGameEventsManager::SteerPressed(false);
}

void Tirrel_UISteeringWheelController::SetHeld(bool held) {
    if (held == steeringWheelPressed) return;
    if (held && !isActiveAndEnabled()) return;
    steeringWheelPressed = held;
    // A touch that follows starts from where the finger lands, not from a stale point.
    steeringWheelTempAngle = TouchAngle();
    InGameEventsManager::SteerPressed(held);
}

void Tirrel_UISteeringWheelController::TurnTo(float angle) {
    steeringWheelAngle = Mathf::Clamp(angle, -steeringWheelMaximumsteerAngle, steeringWheelMaximumsteerAngle);
    TurnModel();
}

void Tirrel_UISteeringWheelController::Update() {
    TurningStep();
    // Round half to even (Mathf::Round) to whole hundredths of the full lock.
    input = Mathf::Round(steeringWheelAngle / steeringWheelMaximumsteerAngle * 100.0f) / 100.0f;
}

void Tirrel_UISteeringWheelController::TurningStep() {
    if (steeringWheelPressed) {
        steeringWheelNewAngle = TouchAngle();
        // The touch angle is unsigned (0 at the top, 180 at the bottom on either side), so a
        // clockwise motion raises it on the right half and lowers it on the left half: the sign
        // is flipped on the left so that clockwise always turns right. Inside the dead zone the
        // angle is not applied, but the previous angle is still updated, so leaving the zone
        // does not jump.
        if (Vector2::Distance(steeringWheelCenter, steeringWheelTouchPos) >
            steeringWheelCenterDeadZoneRadius) {
            float change = steeringWheelNewAngle - steeringWheelTempAngle;
            if (steeringWheelTouchPos.x > steeringWheelCenter.x)
                steeringWheelAngle += change;
            else
                steeringWheelAngle -= change;
        }
        steeringWheelAngle =
            Mathf::Clamp(steeringWheelAngle, -steeringWheelMaximumsteerAngle, steeringWheelMaximumsteerAngle);
        steeringWheelTempAngle = steeringWheelNewAngle;
        TurnModel();
        RefreshCenter();
        return;
    }
    if (Mathf::Approximately(steeringWheelAngle, 0.0f)) {
        TurnModel();
        RefreshCenter();
    } else if (Mathf::Abs(steeringWheelResetPosSpeed) > Mathf::Abs(steeringWheelAngle)) {
        // The last step snaps to the centre; the model follows on the next frame.
        steeringWheelAngle = 0.0f;
    } else {
        if (steeringWheelAngle > 0.0f)
            steeringWheelAngle -= steeringWheelResetPosSpeed;
        else
            steeringWheelAngle += steeringWheelResetPosSpeed;
        TurnModel();
        RefreshCenter();
    }
}

void Tirrel_UISteeringWheelController::TurnModel() {
    Transform* model = _steeringWheel.get();
    if (!model) return;
    float a = steeringWheelAngle;
    switch (steeringDirection) {
    case SteeringDirection::XAxis:
        TransformUtility::SetLocalEulerX(model, a);
        break;
    case SteeringDirection::YAxis:
        TransformUtility::SetLocalEulerY(model, a);
        break;
    case SteeringDirection::ZAxis:
        TransformUtility::SetLocalEulerZ(model, a);
        break;
    case SteeringDirection::XInverse:
        TransformUtility::SetLocalEulerX(model, -a);
        break;
    case SteeringDirection::YInverse:
        TransformUtility::SetLocalEulerY(model, -a);
        break;
    case SteeringDirection::ZInverse:
        TransformUtility::SetLocalEulerZ(model, -a);
        break;
    }
}

void Tirrel_UISteeringWheelController::RefreshCenter() {
    if (!steeringWheelRect) return;
    Vector3 p = steeringWheelRect->position();
    steeringWheelCenter = {p.x, p.y};
}

void Tirrel_UISteeringWheelController::OnDisable() {
    steeringWheelPressed = false;
    input = 0.0f;
}
