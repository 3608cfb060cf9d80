// InGameEventsManager: the driving events between the vehicle controls, the dashboard and the
// guidance aids. These are plain fields on the main thread: subscribers add to and remove
// from them directly, and raisers invoke them directly.
//
//   InGameEventsManager::GearIndication += {this, &GearIndication::OnGear};
//   InGameEventsManager::GearIndication(true);
#pragma once

#include "game/events/CallbackList.h"

class InGameEventsManager {
public:
    /// The player vehicle hit an object tagged "Boundry".
    static inline CallbackList<> OnBoundryDetect;
    /// The gear changed (the reverse hint may go).
    static inline CallbackList<> OnBoundryLeave;
    /// The gear lever's direction: true for forward.
    static inline CallbackList<bool> GearIndication;
    /// The on-screen steering wheel: true while it is held.
    static inline CallbackList<bool> SteerPressed;

    /// Drops every subscriber (a fresh run in the same process: tests).
    static void ClearAll() {
        OnBoundryDetect.Clear();
        OnBoundryLeave.Clear();
        GearIndication.Clear();
        SteerPressed.Clear();
    }
};
