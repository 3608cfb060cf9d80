// GameProgressionEvents: the level progression reports (start and completion, with the
// 1-based level number and the duration in seconds), written to the game log as
// "Level_Start Level_<n>", "Level_Complete Level_<n> Duration_<seconds>" and
// "Level_Fail Level_<n> Duration_<seconds>". Its
// oldLevelOrder flag chooses which of the level manager's two orders the sequence follows.
// A toolkit singleton: register it through Init (when it wakes, or from an Initializer).
#pragma once

#include "core/singletons/Singleton.h"

class GameProgressionEvents final : public Quellin::Core::Singletons::Singleton<GameProgressionEvents> {
public:
    /// True: the level sequence follows LevelManager::oldOrder; false: newOrder (designer-set).
    bool oldLevelOrder = false;
    /// Not read (designer-set).
    bool testing = false;

    void LevelStartEvent(int levelNumber);
    /// duration: seconds, non-negative.
    void LevelCompleteEvent(int levelNumber, float duration);
    /// duration: seconds, non-negative.
    void LevelFailEvent(int levelNumber, float duration);
};
