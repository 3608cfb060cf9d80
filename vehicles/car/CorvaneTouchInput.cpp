#include "vehicles/car/CorvaneTouchInput.h"

#include "engine/ui/RectTransform.h"

void CorvaneTouchInput::Start() {
    rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    if (rectTransform) initialScale = rectTransform->localScale();
}

// On an object that is not a UI element there is no rectangle to scale: the button then only
// records whether it is held.
void CorvaneTouchInput::ButtonDown() {
    buttonPressed = true;
    if (changeScaleOnPressed && rectTransform)
        rectTransform->SetLocalScale(initialScale * scaleDownMultiplier);
}

void CorvaneTouchInput::ButtonUp() {
    buttonPressed = false;
    if (changeScaleOnPressed && rectTransform) rectTransform->SetLocalScale(initialScale);
}
