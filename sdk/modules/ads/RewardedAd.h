// RewardedAd: keeps one rewarded video of the ad network loaded, shows it for a placement
// and answers the caller: the success callback once the video has been watched to its end
// and closed, the no-video callback when none could be shown or it was closed early. A failed
// load is retried after 2, 4, 8, 16, 32, then every 64 s of game time until one succeeds.
// Lives on the SDK manager's child SDK~RewardedAd.
#pragma once

#include "sdk/data/SDKData.h"

#include "services/ads/AdNetwork.h"

#include "engine/core/MonoBehaviour.h"

#include <string>

namespace NimbrilSDK::Modules::Ads {

class RewardedAd : public engine::MonoBehaviour {
public:
    std::string _rewardedAdId;

    /// Seconds before the reload after the given number of consecutive failures (>= 1).
    static float RetryDelay(int retryAttempt);

    void Init(const std::string& rewardedAdId);
    void LoadRewardedAd();
    bool IsRewardedAvailable();
    void ShowRewardedAd(Data::RewardedPlacementName name, CallBack rewardSuccess, CallBack noVideoAvailable);

    int retryAttempt() const { return _retryAttempt; }

    // The ad network's notifications.
    void OnRewardedAdLoadedEvent(const std::string& adUnit, const services::AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnit, const services::AdErrorInfo& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnit, const services::AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnit, const services::AdErrorInfo& error,
                                          const services::AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& adUnit, const services::AdInfo& info);
    void OnRewardedAdHiddenEvent(const std::string& adUnit, const services::AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnit, const services::AdReward& reward,
                                         const services::AdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnit, const services::AdInfo& info);

private:
    engine::Routine RetryLoad(float delay);
    void ShowOverlay();
    static std::string InfoText(const services::AdInfo& info);

    int _retryAttempt = 0;
    std::string _adFailedMessage = "null";
    CallBack _rewardSuccess;
    CallBack _rewardFailed;
    bool _rewardEarned = false;
};

} // namespace NimbrilSDK::Modules::Ads
