/*
 * Holds no playback state of its own: each frame it asks the ad network for the time left and
 * whether closing is allowed.
 */
#include "sdk/modules/ads/RewardedVideoOverlay.h"

#include "services/ads/AdNetwork.h"

#include "engine/ui/Text.h"

#include <cmath>

namespace NimbrilSDK::Modules::Ads {

std::string RewardedVideoOverlay::CountdownText(float timeLeft) {
    if (timeLeft <= 0.0f) return "Reward earned";
    // Rounded up, so 2.1 s left reads 3 and 0.4 s reads 1, never 0.
    return "Reward in " + std::to_string(int(std::ceil(timeLeft))) + " s";
}

void RewardedVideoOverlay::Close() {
    services::AdNetwork::Close();
}

void RewardedVideoOverlay::Update() {
    if (!services::AdNetwork::IsShowing()) {
        Destroy(gameObject());
        return;
    }
    if (_countdownText) _countdownText->text = CountdownText(services::AdNetwork::TimeLeft());
    if (_closeButton && _closeButton->activeSelf() != services::AdNetwork::CanClose())
        _closeButton->SetActive(services::AdNetwork::CanClose());
}

} // namespace NimbrilSDK::Modules::Ads
