/*
 * Turns two static game events into showing and hiding one hint object, subscribed only between
 * OnEnable and OnDisable.
 */
#include "vehicles/dashboard/Dashboard.h"

#include "game/events/InGameEventsManager.h"

#include "engine/core/GameObject.h"

void Dashboard::OnEnable() {
    InGameEventsManager::OnBoundryDetect += {this, &Dashboard::PlayReverseOnboarding};
    InGameEventsManager::OnBoundryLeave += {this, &Dashboard::OnBoundryLeave};
}

// Removes exactly the pairs OnEnable added; the events are static and outlive this object, so a
// leftover entry would still point at it.
void Dashboard::OnDisable() {
    InGameEventsManager::OnBoundryDetect -= {this, &Dashboard::PlayReverseOnboarding};
    InGameEventsManager::OnBoundryLeave -= {this, &Dashboard::OnBoundryLeave};
}

void Dashboard::PlayReverseOnboarding() {
    if (reverseOnboarding) reverseOnboarding->SetActive(true);
}

void Dashboard::OnBoundryLeave() {
    if (reverseOnboarding) reverseOnboarding->SetActive(false);
}
