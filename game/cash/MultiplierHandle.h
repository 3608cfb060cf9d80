// The multiplier bar of the level-complete panel. A needle (MultiplierHandle, with a 2D trigger
// collider and a swinging tween animation set up in the scene) sweeps over zones
// (CheckMultiplier, each with a 2D collider and its multiplier). The zone the needle touched
// last is the multiplier on offer; the reward text shows it as "+" multiplier x 100. The
// button stops the needle and offers a rewarded video: a watched video pays the multiplier
// times the level's reward and starts the coin fly-in.
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Button;
class Text;
} // namespace engine

/// One zone of the multiplier bar.
class CheckMultiplier : public engine::MonoBehaviour {
public:
    /// The multiplier this zone offers (designer-set).
    int multiplier = 1;
};

/// The needle of the multiplier bar.
class MultiplierHandle : public engine::MonoBehaviour {
public:
    /// The multiplier of the zone last touched.
    int currentMultiplier = 1;
    /// Shows "+" and currentMultiplier x 100.
    engine::Ref<engine::Text> rewardText;
    /// Stops the needle and asks for the video.
    engine::Ref<engine::Button> multiplierButton;

    /// The button's handler: stops the needle where it is and asks for a rewarded video.
    void OnClickMultiplier();
    /// The needle has been stopped by the button.
    bool stopped() const { return _stopped; }

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    bool _stopped = false;
};
