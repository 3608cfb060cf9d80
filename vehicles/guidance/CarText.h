// CarText: the text bubble over the player's vehicle with the level's instruction. A text
// pops the bubble up (0.3 s, out-back) and switches the guide line on; the empty text
// switches the guide line off. One second after the next touch the bubble shrinks away
// (0.3 s, in-back).
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <string>

class CarText : public engine::MonoBehaviour {
public:
    /// Seconds of the pop-up and of the shrink.
    static constexpr float kTweenSeconds = 0.3f;

    /// The bubble; its first child holds the text (a 3D label or a UI text).
    engine::Ref<engine::Transform> carText;
    /// The guide line's object (the VehicleDirectionalLine among the children, found at start).
    engine::Ref<engine::GameObject> carTrail;
    /// The bubble's shown scale.
    float scaleValue = 1.0f;
    /// Seconds left before the bubble shrinks once a touch started the countdown.
    float timer = 2.0f;
    bool startTimer = false;

    /// Shows the text, or with the empty text hides the guide line.
    void ToggleCarText(const std::string& text);
    /// Pops the bubble up with the text.
    void ChangeText(const std::string& text);

protected:
    void Start() override;
    void Update() override;
};
