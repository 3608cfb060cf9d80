/*
 * Answers the player's first entry by running one action list at once and scheduling the other.
 */
#include "world/objectives/TriggerEvent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

using namespace engine;

void TriggerEvent::OnTriggerEnter(Collider* other) {
    if (isComplete || !other || other->gameObject()->tag() != "Player") return;
    // Set before the lists run, so an entry that comes while they run is turned away.
    isComplete = true;
    OnPlayerEnter.Invoke();
    Tween::DelayedCall(delay, [this] { delayedEvent.Invoke(); }).SetTarget(this);
}
