#include "game/analytics/GameProgressionEvents.h"

#include "core/singletons/GameLog.h"

#include "engine/math/Mathf.h"

#include <string>

void GameProgressionEvents::LevelStartEvent(int levelNumber) {
    GameLog::ShowMessage("Level_Start Level_" + std::to_string(levelNumber));
}

void GameProgressionEvents::LevelCompleteEvent(int levelNumber, float duration) {
    GameLog::ShowMessage("Level_Complete Level_" + std::to_string(levelNumber) + " Duration_" +
                         std::to_string(engine::Mathf::RoundToInt(duration)));
}

void GameProgressionEvents::LevelFailEvent(int levelNumber, float duration) {
    GameLog::ShowMessage("Level_Fail Level_" + std::to_string(levelNumber) + " Duration_" +
                         std::to_string(engine::Mathf::RoundToInt(duration)));
}
