// GameProgressionEvents: the one place where the game reports a level's start, failure and
// completion. Each report goes, in order, to the SDK facade's progression analytics, a
// duration design event of the game-analytics service, and named events with one parameter
// of the analytics service; it is also traced on the game log ("Level_Start Level_<n>",
// "Level_Complete Level_<n> Duration_<s>", "Level_Fail Level_<n> Duration_<s>"). Level numbers are 1-based;
// durations are the level timer in seconds. Its oldLevelOrder flag chooses which of the level manager's two
// orders the sequence follows. A toolkit singleton: register it through Init (when it
// wakes, or from an Initializer).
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
    void LevelFailEvent(int levelNumber, float duration);
    /// duration: seconds, non-negative.
    void LevelCompleteEvent(int levelNumber, float duration);
};
