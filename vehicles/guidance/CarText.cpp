/*
 * Shows a text bubble by tweening its scale and hides it again by a countdown. ChangeText scales
 * the bubble up and fills in the text; Update waits for a touch while the bubble has any size,
 * runs the timer down and then scales it to zero.
 */
#include "vehicles/guidance/CarText.h"

#include "vehicles/guidance/VehicleDirectionalLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/TextMeshLabel.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
/// The primary pointer (the first touch, or the left mouse button) went down this frame.
bool PrimaryPointerDown() {
    if (Input::GetMouseButtonDown(0)) return true;
    return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
}
} // namespace

void CarText::Start() {
    if (auto* line = gameObject()->GetComponentInChildren<VehicleDirectionalLine>(true))
        carTrail = line->gameObject();
    // Replaces whatever value the field held before, so the first countdown also lasts one second.
    timer = 1.0f;
}

void CarText::ToggleCarText(const std::string& text) {
    if (carTrail) carTrail->SetActive(!text.empty());
    if (!text.empty()) ChangeText(text);
}

void CarText::ChangeText(const std::string& text) {
    if (!carText) return;
    // Ends a shrink that may still be running, which would otherwise pull the scale against the
    // new pop-up.
    Tween::Kill(carText.get());
    Tween::Scale(carText.get(), scaleValue, kTweenSeconds).SetEase(Ease::OutBack);
    if (carText->childCount() == 0) return;
    GameObject* holder = carText->GetChild(0)->gameObject();
    if (auto* label = holder->GetComponent<TextMeshLabel>())
        label->text = text;
    else if (auto* uiText = holder->GetComponent<Text>())
        uiText->text = text;
}

void CarText::Update() {
    // A further touch during the countdown does not restart it, since only startTimer is set and
    // the timer runs on.
    if (carText && PrimaryPointerDown() && carText->localScale().x > 0.0f) startTimer = true;
    if (!startTimer) return;
    timer -= Time::deltaTime();
    if (timer < 0.0f) {
        timer = 1.0f;
        startTimer = false;
        if (carText) Tween::Scale(carText.get(), 0.0f, kTweenSeconds).SetEase(Ease::InBack);
    }
}
