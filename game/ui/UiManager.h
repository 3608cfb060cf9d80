// UiManager: the game scene's screens. The menu panel (Play), the gameplay panel (level number,
// progress bar toward the goal, which the level manager sets every frame), the level-complete
// panel (reward counter, Next, double reward, the multiplier bar, claim vehicle) and the
// level-fail panel (retry, skip). It turns the game events into panel changes and sounds,
// counts the level timer from the player's first press in the scene, offers the rewarded-video
// choices, flies the coins into the counter and reloads the game scene through the loading
// screen for the next level, a retry or a skip.
//
// Each reward choice pays once: taking one removes Next's handlers, so that Next cannot pay a
// second time.
//
// The first live UiManager to wake registers as Instance; a later one leaves it in place.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class Button;
class Slider;
class Text;
class Transform;
class UiParticles;
} // namespace engine

class LoadingScreen;

class UiManager : public engine::MonoBehaviour {
public:
    /// The registered UI manager, or nullptr.
    static UiManager* Instance() { return _instance.get(); }

    /// Coins one fly-in spawns, and the seconds between two spawns.
    static constexpr int kFlyingCoins = 16;
    static constexpr float kCoinInterval = 0.1f;
    /// Seconds the loading screen waits after the fly-in before it reloads the scene.
    static constexpr float kReloadAfterCoins = 2.0f;

    // Designer fields.

    /// Not read.
    bool isGameRunning = false;
    engine::Ref<engine::GameObject> menuPanel;
    engine::Ref<engine::GameObject> gameplayPanel;
    engine::Ref<engine::GameObject> levelCompletePanel;
    engine::Ref<engine::GameObject> levelFailPanel;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> levelFailRetry;
    engine::Ref<engine::Button> claimVehicleButton;
    engine::Ref<engine::Button> doubleCoinButton;
    engine::Ref<engine::Button> skipLevelButton;
    /// The reward counter of the level-complete panel.
    engine::Ref<engine::Text> levelRewardText;
    /// "Level <n>" on the gameplay panel.
    engine::Ref<engine::Text> levelNumText;
    /// The no-video notice.
    engine::Ref<engine::Text> noAdText;
    /// Progress toward the goal.
    engine::Ref<engine::Slider> progressSlider;
    /// Extra objects of the level-complete panel, shown by LevelCompleteAd.
    engine::Ref<engine::GameObject> afterLevelCompleteObjects;
    /// One flying coin (an inactive object of the scene, cloned for each coin).
    engine::Ref<engine::GameObject> coinPrefab;
    /// Parent of the spawned coins.
    engine::Ref<engine::GameObject> coinParent;
    /// Not read.
    engine::Ref<engine::GameObject> canvas;
    /// The coin counter's icon, where the coins fly to.
    engine::Ref<engine::GameObject> coinIcon;
    /// Runs the scene reloads.
    engine::Ref<LoadingScreen> loadingScreen;
    /// Played when the level-complete panel opens (with the "Confetti" sound).
    engine::Ref<engine::UiParticles> levelCompleteConfetti;
    /// The hard-level banner (an inactive object with a UIScaleTween): Play shows it when the
    /// level record in use is marked hard; its own scene events fly it out again.
    engine::Ref<engine::GameObject> hardLevelBanner;

    // Run-time state.

    /// The spawned coins, in spawn order.
    std::vector<engine::Ref<engine::Transform>> coins;
    /// Seconds of scaled time since the first press in the scene (the level's duration).
    float levelTimer = 0.0f;
    /// Set by the first press (first touch or left mouse button); the timer runs from then on.
    bool startTimer = false;

    /// Sets the progress bar's value (the slider keeps it within its own range).
    void SetProgress(float value);
    /// Sets the progress bar to 1 - currentDistance / totalDistance.
    void UpdateProgressSlider(float totalDistance, float currentDistance);
    /// After 2.2 s counts the reward counter from 0 up to reward over 1 s, as "+<n>".
    void UpdateLevelReward(int reward);
    /// Shows "No Ad Available!" for 2 s.
    void NoAdAvailable();
    /// Shows afterLevelCompleteObjects (for scene events).
    void LevelCompleteAd();

    // Button handlers.

    /// Opens the gameplay panel; a hard level also shows its banner.
    void OnClickPlay();
    void OnClickRetry();
    /// Pays the plain reward, flies the coins in and reloads for the next level.
    void OnClickNextLevel();
    /// A watched video pays twice the reward; without one the notice shows.
    void DoubleReward();
    /// A watched video (asked for by the multiplier bar) pays mul times the reward.
    void OnClickMultiplier(int mul);
    /// A watched video skips the failed level.
    void SkipLevel();
    /// Offers the video of the vehicle unlock panel (the vehicle is already unlocked).
    void ClaimVehicle();

    /// A reward choice has paid in this scene.
    bool rewardTaken() const { return _rewardTaken; }

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnLevelComplete();
    void OnLevelFail();
    void AfterComplete();
    /// The coin fly-in: spawns coin number amount + 1 and the rest after it; with sceneLoad
    /// the scene reloads 2 s after the last one.
    engine::Routine SpawnCash(int amount, bool sceneLoad);
    engine::Routine MoveCash(engine::Ref<engine::Transform> coin);
    /// Reloads the active scene through the loading screen after delay seconds.
    void ReloadScene(float delay);
    /// Takes the reward choice once: removes Next's handlers; false if one was taken already.
    bool TakeReward();

    static inline engine::Ref<UiManager> _instance;
    bool _rewardTaken = false;
};
