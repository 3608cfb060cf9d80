// UiManager: the game UI of the game scene. It holds the progress bar toward the level's goal
// (progressSlider, which the level manager sets every frame), counts the level timer from the
// player's first press in the scene, and shows the completed level's reward.
//
// The first live UiManager to wake registers as Instance; a later one leaves it in place.
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

class UiManager : public engine::MonoBehaviour {
public:
    /// The registered UI manager, or nullptr.
    static UiManager* Instance() { return _instance.get(); }

    // Designer fields.

    /// Progress toward the goal.
    engine::Ref<engine::Slider> progressSlider;
    /// The reward counter of the level-complete panel.
    engine::Ref<engine::Text> levelRewardText;

    // Run-time state.

    /// Seconds of scaled time since the first press in the scene (the level's duration).
    float levelTimer = 0.0f;
    /// Set by the first press (first touch or left mouse button); the timer runs from then on.
    bool startTimer = false;

    /// Sets the progress bar's value (the slider keeps it within its own range).
    void SetProgress(float value);
    /// Shows the completed level's reward in levelRewardText, as "+" and the number.
    void UpdateLevelReward(int reward);

protected:
    void Awake() override;
    void Update() override;

private:
    static inline engine::Ref<UiManager> _instance;
};
