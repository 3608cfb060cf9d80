// Rewarded videos as the game asks for them: one call per placement with the step to run when
// a watched video is closed and the step to run when no video can be shown. Every reward
// choice of the result screens goes through ShowRewarded, so that the publisher SDK's facade
// joins the game in this one place.
#pragma once

#include "engine/core/EnumNames.h"

#include <functional>

/// The placements the game shows rewarded videos for.
CC_ENUM(RewardedPlacement, DoubleCoin, SkipLevel, ClaimVehicle, Multiplier);

/// Asks for a rewarded video at placement. onReward runs when a watched video is closed,
/// onNoVideo when no video can be shown; either may be empty. Until the publisher SDK is in
/// the build no video is ever available, so onNoVideo runs at once.
void ShowRewarded(RewardedPlacement placement, std::function<void()> onReward,
                  std::function<void()> onNoVideo);
