// Rewarded videos as the game asks for them: one call per placement with the step to run when
// a watched video is closed and the step to run when no video can be shown. Every reward
// choice of the result screens goes through ShowRewarded, so that the publisher SDK's facade
// joins the game in this one place.
#pragma once

#include "sdk/data/SDKData.h"

#include <functional>

/// The placements the game shows rewarded videos for: DoubleCoin, SkipLevel, ClaimVehicle and
/// Multiplier.
using RewardedPlacement = NimbrilSDK::Data::RewardedPlacementName;

/// Asks the publisher SDK for a rewarded video at placement. onReward runs when a watched video
/// is closed, onNoVideo when no video can be shown (none loaded, or no SDK in this run: a game
/// started with --scene 1); either may be empty.
void ShowRewarded(RewardedPlacement placement, std::function<void()> onReward,
                  std::function<void()> onNoVideo);
