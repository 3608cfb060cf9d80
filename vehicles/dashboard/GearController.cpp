/*
 * Holds the gear as one flag that ChangeGear flips, whether a button click or DesktopControls
 * calls it. The flip comes first, so the lever's angle and the event sent to listeners both use
 * the new gear. Start hooks the button up and OnDestroy unhooks it.
 */
#include "vehicles/dashboard/GearController.h"

#include "game/events/InGameEventsManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;

void GearController::Start() {
    _button = gameObject()->GetComponent<Button>();
    if (_button) {
        _button->onClick.AddListener(this, &GearController::ChangeGear);
        // The button's image is made fully transparent; without one, the object's own Image is
        // cleared instead.
        if (Image* image = _button->image())
            image->color = Color(0, 0, 0, 0);
        else if (auto* own = gameObject()->GetComponent<Image>())
            own->color = Color(0, 0, 0, 0);
    }
    // _forward is read when the delay ends, so a gear change made before then is reported
    // correctly.
    Tween::DelayedCall(kInitialLampDelay, [this] {
        InGameEventsManager::GearIndication(_forward);
    }).SetTarget(this);
}

void GearController::OnDestroy() {
    // The listener points at this object, so it must not outlive it.
    if (_button) _button->onClick.RemoveListener(this, &GearController::ChangeGear);
}

void GearController::ChangeGear() {
    _forward = !_forward;
    // With any other axis, or no lever, the gear still flips and the events still go out; just the
    // model stays put.
    if (_shifter &&
        (gearDirection == SteeringDirection::XAxis || gearDirection == SteeringDirection::ZAxis)) {
        float a = _forward ? startValue : endValue;
        Vector3 end = gearDirection == SteeringDirection::XAxis ? Vector3(a, 0, 0) : Vector3(0, 0, a);
        // A quick second click turns the lever from where it is to the newer gear.
        _leverTween.Kill();
        _leverTween = Tween::LocalRotate(_shifter.get(), end, kLeverSeconds, RotateMode::Fast);
    }
    InGameEventsManager::OnBoundryLeave();
    InGameEventsManager::GearIndication(_forward);
}

// Only stores the values: the lever does not turn to startValue or endValue until the next
// ChangeGear.
void GearController::SetDashboardLever(SteeringDirection direction, Transform* shifter, float start,
                                       float end) {
    gearDirection = direction;
    _shifter = shifter;
    startValue = start;
    endValue = end;
}
