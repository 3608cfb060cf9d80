// EventsManager: the game-flow hub between gameplay components and the managers. Gameplay
// raises level complete and level fail; the game UI raises play; managers subscribe when they
// wake or are enabled and unsubscribe when they are disabled. The hub is static and outlives
// scene loads. Subscribing is safe from any thread; raising runs the callbacks on the calling
// thread, in the order they were added.
//
//   EventsManager::OnLevelComplete += {this, &LevelManager::LevelComplete};
//   EventsManager::RaiseOnLevelComplete();
#pragma once

#include "game/events/GameEvent.h"

class EventsManager {
public:
    using Event = GameEvent<EventsManager>;

    /// A level's goal was reached.
    static inline Event OnLevelComplete{"OnLevelComplete"};
    /// The level was lost (the train hit the player).
    static inline Event OnLevelFail{"OnLevelFail"};
    /// The player pressed Play on the menu.
    static inline Event OnPressPlay{"OnPressPlay"};
    /// The player asked for the next level.
    static inline Event OnPressNext{"OnPressNext"};

    static void RaiseOnLevelComplete() { OnLevelComplete.Raise(); }
    static void RaiseOnLevelFail() { OnLevelFail.Raise(); }
    static void RaiseOnPressPlay() { OnPressPlay.Raise(); }
    static void RaiseOnPressNext() { OnPressNext.Raise(); }

    /// Drops every subscriber of the four events (a fresh run in the same process: tests).
    static void ClearAll() {
        OnLevelComplete.Clear();
        OnLevelFail.Clear();
        OnPressPlay.Clear();
        OnPressNext.Clear();
    }
};
