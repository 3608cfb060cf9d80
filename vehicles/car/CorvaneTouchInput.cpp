#include "vehicles/car/CorvaneTouchInput.h"

void CorvaneTouchInput::Start() {
    // A UI object's RectTransform is its transform.
    rectTransform = engine::Ref<engine::Transform>(transform());
    initialScale = rectTransform->localScale();
}

void CorvaneTouchInput::ButtonDown() {
    buttonPressed = true;
    if (changeScaleOnPressed && rectTransform) rectTransform->SetLocalScale(initialScale * scaleDownMultiplier);
}

void CorvaneTouchInput::ButtonUp() {
    buttonPressed = false;
    if (changeScaleOnPressed && rectTransform) rectTransform->SetLocalScale(initialScale);
}
