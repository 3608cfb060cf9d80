/*
 * Gives the SDK's plain data its text and colour forms.
 */
#include "sdk/data/SDKData.h"

namespace NimbrilSDK::Data {

const char* PlacementText(RewardedPlacementName name) {
    static const char* const names[] = {"DoubleCoin",  "ExtraCoin", "Claim",        "UnlockItem",
                                        "UnlockLevel", "SkipLevel", "ReviveHealth", "ReviveTime",
                                        "BonusLevel",  "Retry",     "ClaimVehicle", "Multiplier"};
    // The index is the enumerator's value, so the table must keep the enum's order: Retry is 9 and
    // gives names[9], while 12 falls outside and gives "Unknown".
    int i = int(name);
    return i >= 0 && i < int(std::size(names)) ? names[i] : "Unknown";
}

engine::Color IDs::GetColor(const std::string& value) {
    return value.empty() ? engine::Color(1, 0, 0, 1) : engine::Color(0, 1, 1, 1);
}

} // namespace NimbrilSDK::Data
