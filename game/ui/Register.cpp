/*
 * Describes the game's UI manager and the scale tween to the type registry, so that scene data can
 * fill their fields and events can call their methods by name. The included headers for the
 * loading screen, buttons, slider, text and particles supply the types that the registered fields
 * may refer to.
 */
#include "game/ui/Register.h"

#include "game/loading/LoadingScreen.h"
#include "game/ui/UIScaleTween.h"
#include "game/ui/UiManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticles.h"

void RegisterGameUiTypes() {
    auto& r = engine::TypeRegistry::Instance();
    // Registered names belong to their component: SkipLevel and OnClickMultiplier are also
    // registered for LevelManager, so an event has to address the right component as well as the
    // right name. Change a string here only together with the scene data that uses it.
    r.Component<UiManager, engine::MonoBehaviour>("UiManager")
        .CC_FIELD(UiManager, isGameRunning)
        .CC_FIELD(UiManager, menuPanel)
        .CC_FIELD(UiManager, gameplayPanel)
        .CC_FIELD(UiManager, levelCompletePanel)
        .CC_FIELD(UiManager, levelFailPanel)
        .CC_FIELD(UiManager, nextButton)
        .CC_FIELD(UiManager, retryButton)
        .CC_FIELD(UiManager, playButton)
        .CC_FIELD(UiManager, levelFailRetry)
        .CC_FIELD(UiManager, claimVehicleButton)
        .CC_FIELD(UiManager, doubleCoinButton)
        .CC_FIELD(UiManager, skipLevelButton)
        .CC_FIELD(UiManager, levelRewardText)
        .CC_FIELD(UiManager, levelNumText)
        .CC_FIELD(UiManager, noAdText)
        .CC_FIELD(UiManager, progressSlider)
        .CC_FIELD(UiManager, afterLevelCompleteObjects)
        .CC_FIELD(UiManager, coinPrefab)
        .CC_FIELD(UiManager, coinParent)
        .CC_FIELD(UiManager, canvas)
        .CC_FIELD(UiManager, coinIcon)
        .CC_FIELD(UiManager, loadingScreen)
        .CC_FIELD(UiManager, levelCompleteConfetti)
        .CC_FIELD(UiManager, hardLevelBanner)
        .Method("UpdateLevelReward", &UiManager::UpdateLevelReward)
        .Method("NoAdAvailable", &UiManager::NoAdAvailable)
        .Method("LevelCompleteAd", &UiManager::LevelCompleteAd)
        .Method("OnClickPlay", &UiManager::OnClickPlay)
        .Method("OnClickRetry", &UiManager::OnClickRetry)
        .Method("OnClickNextLevel", &UiManager::OnClickNextLevel)
        .Method("DoubleReward", &UiManager::DoubleReward)
        .Method("OnClickMultiplier", &UiManager::OnClickMultiplier)
        .Method("SkipLevel", &UiManager::SkipLevel)
        .Method("ClaimVehicle", &UiManager::ClaimVehicle);
    // onComplete is registered as a field, not a method, so what follows the tween can be set up
    // as data.
    r.Component<UIScaleTween, engine::MonoBehaviour>("UIScaleTween")
        .CC_FIELD(UIScaleTween, scale)
        .CC_FIELD(UIScaleTween, speed)
        .CC_FIELD(UIScaleTween, delay)
        .CC_FIELD(UIScaleTween, ease)
        .CC_FIELD(UIScaleTween, onComplete)
        .Method("HardLevelIndication", &UIScaleTween::HardLevelIndication);
}
