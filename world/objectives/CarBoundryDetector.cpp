/*
 * Turns the start of a collision with a boundary object into an in-game event; a collision that
 * carries no game object is ignored.
 */
#include "world/objectives/CarBoundryDetector.h"

#include "game/events/InGameEventsManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

void CarBoundryDetector::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->tag() == kBoundaryTag)
        InGameEventsManager::OnBoundryDetect();
}
