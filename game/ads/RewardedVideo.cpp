/*
 * Forwards a rewarded-video request to the SDK manager when there is one, and otherwise answers it
 * at once through the no-video step.
 */
#include "game/ads/RewardedVideo.h"

#include "core/singletons/GameLog.h"
#include "sdk/NimbrilSdkManagerBase.h"

#include <string>

void ShowRewarded(RewardedPlacement placement, std::function<void()> onReward,
                  std::function<void()> onNoVideo) {
    if (auto* sdk = NimbrilSDK::NimbrilSdkManagerBase::Instance()) {
        sdk->ShowRewardedVideoAd(placement, std::move(onReward), std::move(onNoVideo));
        return;
    }
    GameLog::ShowMessage(std::string("No rewarded video for ") + NimbrilSDK::Data::PlacementText(placement) +
                         ": the publisher SDK is not running");
    // Calling an empty std::function throws, hence the test.
    if (onNoVideo) onNoVideo();
}
