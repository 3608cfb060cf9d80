/*
 * Turns a level's start, failure or completion into a log line, an SDK progression call and
 * analytics events. Failure and completion also carry the duration: unrounded in the design event,
 * in whole seconds in the log and the Firebase event. The methods store nothing between calls, so
 * the caller supplies the level number and time with each one.
 */
#include "game/analytics/GameProgressionEvents.h"

#include "core/singletons/GameLog.h"
#include "sdk/NimbrilSdkManagerBase.h"
#include "sdk/modules/events/FirebaseEvents.h"

#include "services/analytics/LocalAnalytics.h"

#include "engine/math/Mathf.h"

#include <string>

using NimbrilSDK::NimbrilSdkManagerBase;
using NimbrilSDK::Modules::Events::FirebaseEvents;

namespace {
/// A duration in whole seconds, rounded (ties to even), without decimals.
std::string WholeSeconds(float duration) {
    // Ties go to the even neighbour: 12.5 gives "12" and 13.5 gives "14".
    return std::to_string(engine::Mathf::RoundToInt(duration));
}
} // namespace

void GameProgressionEvents::LevelStartEvent(int levelNumber) {
    const std::string n = std::to_string(levelNumber);
    GameLog::ShowMessage("Level_Start Level_" + n);
    // Without an SDK manager this report alone is skipped; the log line and the Firebase event
    // still go out.
    if (auto* sdk = NimbrilSdkManagerBase::Instance()) sdk->GameStartAnalytics(levelNumber);
    FirebaseEvents::SendEvent("Level_Start", "Level_", n);
}

void GameProgressionEvents::LevelFailEvent(int levelNumber, float duration) {
    const std::string n = std::to_string(levelNumber);
    GameLog::ShowMessage("Level_Fail Level_" + n + " Duration_" + WholeSeconds(duration));
    if (auto* sdk = NimbrilSdkManagerBase::Instance()) sdk->GameFailAnalytics(levelNumber);
    // The level number is part of the event's name here, so level 3 reports under
    // "LevelDuration:LevelFail:Level_3".
    services::LocalAnalytics::AddDesignEvent("LevelDuration:LevelFail:Level_" + n, duration);
    FirebaseEvents::SendEvent("Level_Fail", "Level_", n);
    FirebaseEvents::SendEvent("Level_Fail_Duration", "Duration_", WholeSeconds(duration));
}

void GameProgressionEvents::LevelCompleteEvent(int levelNumber, float duration) {
    const std::string n = std::to_string(levelNumber);
    GameLog::ShowMessage("Level_Complete Level_" + n + " Duration_" + WholeSeconds(duration));
    if (auto* sdk = NimbrilSdkManagerBase::Instance()) sdk->GameCompleteAnalytics(levelNumber);
    services::LocalAnalytics::AddDesignEvent("LevelDuration:LevelComplete:Level_" + n, duration);
    FirebaseEvents::SendEvent("Level_Complete", "Level_", n);
    FirebaseEvents::SendEvent("Level_Complete_Duration", "Duration_", WholeSeconds(duration));
}
