/*
 * Shows the base class's start-up on the loading scene's widgets. Start and Update let the base
 * move the progress first, then copy it to the bar, and the percentage text is made from the bar.
 * LoadCallback is the hook the base calls when its final progress tween completes.
 */
#include "sdk/NimbrilSdkManager.h"

#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace NimbrilSDK {

std::string NimbrilSdkManager::PercentageText(float fillAmount) {
    // Ties go to the even number: 0.125 gives 12.5 and shows 12, while 0.375 gives 37.5 and shows
    // 38.
    return "Loading   " + std::to_string(engine::Mathf::RoundToInt(fillAmount * 100.0f)) + "%";
}

void NimbrilSdkManager::Start() {
    // The base sets the version and zeroes the progress, so it must run before the widgets take
    // their first values.
    NimbrilSdkManagerBase::Start();
    if (_versionText) _versionText->text = Version();
    SetLoadingProgress();
    SetLoadingPercentage();
}

void NimbrilSdkManager::Update() {
    if (SceneActivation()) return;
    NimbrilSdkManagerBase::Update();
    SetLoadingProgress();
    SetLoadingPercentage();
}

void NimbrilSdkManager::SetLoadingProgress() {
    if (_loadingBarFill) _loadingBarFill->fillAmount = LoadProgress();
}

void NimbrilSdkManager::SetLoadingPercentage() {
    // The text reads the bar's fill, so SetLoadingProgress has to run first. Without a bar the
    // text is left alone.
    if (_loadingText && _loadingBarFill) _loadingText->text = PercentageText(_loadingBarFill->fillAmount);
}

void NimbrilSdkManager::LoadCallback() {
    _loadCallback.Invoke();
}

} // namespace NimbrilSDK
