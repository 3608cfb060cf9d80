// The records and enumerations that the publisher SDK shares with the game: the callback
// type, the screen orientation, the placements of rewarded videos and the per-game service
// identifiers (IDs). All plain data, no behaviour beyond IDs::GetColor.
#pragma once

#include "engine/math/Color.h"

#include <functional>
#include <string>
#include <vector>

namespace NimbrilSDK {

/// A parameterless notification; an empty CallBack means the caller wants none.
using CallBack = std::function<void()>;

namespace Data {

enum class Orientation { Portrait = 0, Landscape = 1 };

/// Where a rewarded video is offered; the enumerator's name is the placement text sent to
/// the ad network when the video is shown.
enum class RewardedPlacementName {
    DoubleCoin = 0,
    ExtraCoin = 1,
    Claim = 2,
    UnlockItem = 3,
    UnlockLevel = 4,
    SkipLevel = 5,
    ReviveHealth = 6,
    ReviveTime = 7,
    BonusLevel = 8,
    Retry = 9,
    ClaimVehicle = 10,
    Multiplier = 11
};

/// The placement's name ("DoubleCoin"); "Unknown" for a value outside the list.
const char* PlacementText(RewardedPlacementName name);

/// The game's identifiers and service keys; a service is on when its identifier is filled in.
struct IDs {
    std::string Platform;
    std::string GameName;
    std::string BundleID;
    /// Ad-unit identifier of the rewarded video.
    std::string RewardedVideoAdID;
    std::string GA_GameKey;
    /// Secret: never logged.
    std::string GA_SecretKey;
    /// App token at the attribution service.
    std::string AdjustAppID;

    /// Red for an empty value, cyan otherwise (the editor's hint).
    static engine::Color GetColor(const std::string& value);
};

/// A list of IDs records (kept for the editor; nothing reads it at run time).
struct GameIDs {
    std::vector<IDs> ids;
};

} // namespace Data
} // namespace NimbrilSDK
