/*
 * Moves the model relative to where it stands, so presses and releases must alternate: two full
 * rises running would leave it 2 units up.
 */
#include "vehicles/dashboard/Steer.h"

#include "game/events/InGameEventsManager.h"

#include "engine/tween/Tween.h"

using namespace engine;

void Steer::OnEnable() {
    InGameEventsManager::SteerPressed += {this, &Steer::OnPress};
}

void Steer::OnDisable() {
    InGameEventsManager::SteerPressed -= {this, &Steer::OnPress};
}

void Steer::OnPress(bool pressed) {
    Tween::LocalMoveY(transform(), pressed ? kRise : -kRise, kSeconds).SetRelative().SetEase(Ease::Linear);
}
