#include "game/ui/UiManager.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

void UiManager::Awake() {
    // A manager of an earlier scene that has been destroyed counts as none.
    if (!_instance) _instance = engine::Ref<UiManager>(this);
}

void UiManager::Update() {
    using engine::Input;
    if (Input::GetMouseButtonDown(0) ||
        (Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Began))
        startTimer = true;
    if (startTimer) levelTimer += engine::Time::deltaTime();
}

void UiManager::SetProgress(float value) {
    if (progressSlider) progressSlider->SetValue(value);
}

void UiManager::UpdateLevelReward(int reward) {
    if (levelRewardText) levelRewardText->text = "+" + std::to_string(reward);
}
