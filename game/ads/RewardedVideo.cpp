#include "game/ads/RewardedVideo.h"

#include "core/singletons/GameLog.h"

#include <string>
#include <string_view>

void ShowRewarded(RewardedPlacement placement, std::function<void()> onReward,
                  std::function<void()> onNoVideo) {
    (void)onReward; // only a watched video pays
    std::string_view name = "?";
    for (const auto& e : EnumNames(placement))
        if (e.value == placement) name = e.name;
    GameLog::ShowMessage("No rewarded video for " + std::string(name));
    if (onNoVideo) onNoVideo();
}
