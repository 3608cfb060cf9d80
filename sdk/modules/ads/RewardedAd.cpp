/*
 * Runs the cycle of load, show, answer and reload for a single rewarded ad unit. Init hooks the
 * component to the ad network and starts the first load; from then on the network's events drive
 * it. ShowRewardedAd parks the caller's two callbacks in members, the reward event only sets a
 * flag, and the hidden event reads that flag to choose which callback runs. Closing, a failed
 * display and a refused show each go on to the next load at once, while a failed load first waits
 * in a coroutine.
 */
#include "sdk/modules/ads/RewardedAd.h"

#include "sdk/modules/analytics/AnalyticsHandler.h"
#include "sdk/utilities/SDKLogs.h"

#include "services/analytics/LocalAnalytics.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

#include <algorithm>
#include <cmath>

namespace NimbrilSDK::Modules::Ads {

using services::AdNetwork;
using services::LocalAnalytics;
using Utilites::SDKLogs;

namespace {
constexpr const char* kRewardedVideo = "RewardedVideo";
}

// Doubles with each failure in a row and stops growing at the sixth: attempt 1 gives 2 s, 3 gives
// 8 s, 6 and 9 both give 64 s.
float RewardedAd::RetryDelay(int retryAttempt) {
    return std::pow(2.0f, float(std::min(6, retryAttempt)));
}

std::string RewardedAd::InfoText(const services::AdInfo& info) {
    return "[AdInfo adUnitIdentifier: " + info.adUnitIdentifier + ", adFormat: " + info.adFormat +
           ", networkName: " + info.networkName + ", networkPlacement: " + info.networkPlacement +
           ", placement: " + info.placement + ", revenue: " + std::to_string(info.revenue) + "]";
}

void RewardedAd::Init(const std::string& rewardedAdId) {
    _rewardedAdId = rewardedAdId;
    // The network keeps these callbacks, possibly for longer than this component lives, so they
    // hold a Ref and test it before each call instead of capturing this.
    engine::Ref<RewardedAd> self(this);
    services::RewardedCallbacks cb;
    cb.onLoaded = [self](auto& unit, auto& info) {
        if (self) self->OnRewardedAdLoadedEvent(unit, info);
    };
    cb.onLoadFailed = [self](auto& unit, auto& error) {
        if (self) self->OnRewardedAdLoadFailedEvent(unit, error);
    };
    cb.onDisplayed = [self](auto& unit, auto& info) {
        if (self) self->OnRewardedAdDisplayedEvent(unit, info);
    };
    cb.onDisplayFailed = [self](auto& unit, auto& error, auto& info) {
        if (self) self->OnRewardedAdFailedToDisplayEvent(unit, error, info);
    };
    cb.onClicked = [self](auto& unit, auto& info) {
        if (self) self->OnRewardedAdClickedEvent(unit, info);
    };
    cb.onHidden = [self](auto& unit, auto& info) {
        if (self) self->OnRewardedAdHiddenEvent(unit, info);
    };
    cb.onReceivedReward = [self](auto& unit, auto& reward, auto& info) {
        if (self) self->OnRewardedAdReceivedRewardEvent(unit, reward, info);
    };
    cb.onRevenuePaid = [self](auto& unit, auto& info) {
        if (self) self->OnRewardedAdRevenuePaidEvent(unit, info);
    };
    // The callbacks go in before the first load, so that its result finds them.
    AdNetwork::SetRewardedCallbacks(std::move(cb));
    LoadRewardedAd();
}

void RewardedAd::LoadRewardedAd() {
    // Without an identifier no request is sent and no retry is scheduled.
    if (_rewardedAdId.empty()) {
        SDKLogs::ShowWarning("Rewarded Ad not Initialized!");
        LocalAnalytics::AddAdEvent("FailedShow", kRewardedVideo, "noRewardedAdAvailable", _adFailedMessage);
        return;
    }
    AdNetwork::LoadRewardedAd(_rewardedAdId);
    LocalAnalytics::AddAdEvent("Request", kRewardedVideo, "", "");
}

// Asking has a side effect: each negative answer records a FailedShow event with the message of
// the last load failure, or the text "null" before the first one.
bool RewardedAd::IsRewardedAvailable() {
    if (_rewardedAdId.empty())
        SDKLogs::ShowWarning("Rewarded Ad not Initialized!");
    else if (AdNetwork::IsRewardedAdReady(_rewardedAdId))
        return true;
    LocalAnalytics::AddAdEvent("FailedShow", kRewardedVideo, "noRewardedAdAvailable", _adFailedMessage);
    return false;
}

void RewardedAd::ShowRewardedAd(Data::RewardedPlacementName name, CallBack rewardSuccess,
                                CallBack noVideoAvailable) {
    if (_rewardedAdId.empty()) {
        SDKLogs::ShowWarning("Rewarded Ad not Initialized!");
        if (noVideoAvailable) noVideoAvailable();
        LoadRewardedAd();
        return;
    }
    _rewardSuccess = std::move(rewardSuccess);
    _rewardFailed = std::move(noVideoAvailable);
    if (IsRewardedAvailable()) {
        SDKLogs::ShowMessage("SDK~Rewarded Ad Displayed");
        // Cleared before the network starts, so that a reward from an earlier video cannot pay for
        // this one.
        _rewardEarned = false;
        AdNetwork::ShowRewardedAd(_rewardedAdId, Data::PlacementText(name));
        ShowOverlay();
    } else {
        // Moved to a local and cleared before the call, so a callback that asks for another video
        // can store its own without a later reset wiping it.
        CallBack failed = std::move(_rewardFailed);
        _rewardFailed = nullptr;
        if (failed) failed();
        LoadRewardedAd();
    }
}

void RewardedAd::ShowOverlay() {
    auto tmpl = engine::Resources::Load("SDK~Rewarded Video");
    if (!tmpl) {
        SDKLogs::ShowError("SDK~Rewarded Video resource is missing: the video plays without its picture");
        return;
    }
    // No handle is kept: the overlay destroys itself once the network stops showing a video.
    engine::Instantiate(tmpl);
}

engine::Routine RewardedAd::RetryLoad(float delay) {
    co_await engine::WaitForSeconds{delay};
    LoadRewardedAd();
}

void RewardedAd::OnRewardedAdLoadedEvent(const std::string&, const services::AdInfo& info) {
    LocalAnalytics::AddAdEvent("Loaded", kRewardedVideo, info.networkName, info.networkPlacement);
    SDKLogs::ShowMessage("SDK~Rewarded Ad Loaded: NetworkName->" + info.networkName + " Placement->" +
                         info.placement + " NetworkPlacement->" + info.networkPlacement + " adInfo->" +
                         InfoText(info));
    // A success ends the run of failures, so the next failure waits 2 s again.
    _retryAttempt = 0;
}

void RewardedAd::OnRewardedAdLoadFailedEvent(const std::string&, const services::AdErrorInfo& error) {
    _adFailedMessage = error.message;
    // Counted before the delay is worked out: the third failure in a row makes this 3 and the wait
    // 8 s.
    ++_retryAttempt;
    SDKLogs::ShowMessage("SDK~Rewarded Ad Load Failed: " + error.message);
    StartCoroutine(RetryLoad(RetryDelay(_retryAttempt)));
}

void RewardedAd::OnRewardedAdDisplayedEvent(const std::string&, const services::AdInfo& info) {
    LocalAnalytics::AddAdEvent("Show", kRewardedVideo, info.networkName, info.placement);
}

void RewardedAd::OnRewardedAdFailedToDisplayEvent(const std::string&, const services::AdErrorInfo&,
                                                  const services::AdInfo& info) {
    LocalAnalytics::AddAdEvent("FailedShow", kRewardedVideo, info.networkName, info.placement);
    SDKLogs::ShowMessage("SDK~Rewarded Ad Failed To Display : " + InfoText(info));
    CallBack failed = std::move(_rewardFailed);
    _rewardFailed = nullptr;
    if (failed) failed();
    LoadRewardedAd();
}

void RewardedAd::OnRewardedAdClickedEvent(const std::string&, const services::AdInfo& info) {
    LocalAnalytics::AddAdEvent("Clicked", kRewardedVideo, info.networkName, info.placement);
    SDKLogs::ShowMessage("SDK~Rewarded Ad Clicked : " + InfoText(info));
}

void RewardedAd::OnRewardedAdHiddenEvent(const std::string&, const services::AdInfo& info) {
    SDKLogs::ShowMessage("SDK~Rewarded Ad Hidden : " + InfoText(info));
    // Only a video watched to its end pays; one closed early answers "no video".
    CallBack success = std::move(_rewardSuccess);
    // Both callbacks leave the members before either runs, so one that starts another video keeps
    // the pair it stores.
    CallBack failed = std::move(_rewardFailed);
    _rewardSuccess = nullptr;
    _rewardFailed = nullptr;
    if (_rewardEarned) {
        if (success) success();
    } else if (failed) {
        failed();
    }
    _rewardEarned = false;
    LoadRewardedAd();
}

void RewardedAd::OnRewardedAdReceivedRewardEvent(const std::string&, const services::AdReward&,
                                                 const services::AdInfo& info) {
    // Nothing is paid yet. The hidden event reads this flag once, so the reward has to be reported
    // before the video is hidden.
    _rewardEarned = true;
    SDKLogs::ShowMessage("SDK~Rewarded Ad Received Reward : " + InfoText(info));
}

// The RewardReceived event follows this revenue notice; the reward event itself records nothing in
// analytics.
void RewardedAd::OnRewardedAdRevenuePaidEvent(const std::string& adUnit, const services::AdInfo& info) {
    LocalAnalytics::AddAdEvent("RewardReceived", kRewardedVideo, info.networkName, info.placement);
    SDKLogs::ShowMessage("SDK~Rewarded Ad Revenue Paid : " + adUnit);
    Analytics::AnalyticsHandler::RevenuePaidEvent(info);
}

} // namespace NimbrilSDK::Modules::Ads
