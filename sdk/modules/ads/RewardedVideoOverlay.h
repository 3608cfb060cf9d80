// RewardedVideoOverlay: the full-screen picture of a playing rewarded video from the local ad
// network (resource "SDK~Rewarded Video"): a countdown of the seconds left, and a close
// control that appears once the skip-forbidden period is over. Closing before the end
// forfeits the reward. It removes itself when the network no longer shows a video.
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Text;
}

namespace NimbrilSDK::Modules::Ads {

class RewardedVideoOverlay : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> _countdownText;
    engine::Ref<engine::GameObject> _closeButton;

    /// The close control's action.
    void Close();
    /// "Reward in 3 s" while playing, "Reward earned" at the end.
    static std::string CountdownText(float timeLeft);

protected:
    void Update() override;
};

} // namespace NimbrilSDK::Modules::Ads
