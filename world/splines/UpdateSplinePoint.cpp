/*
 * Moves a path object in answer to gear signals, subscribing on enable and unsubscribing on
 * disable so that the two stay paired.
 */
#include "world/splines/UpdateSplinePoint.h"

#include "game/events/InGameEventsManager.h"

#include "engine/core/Transform.h"

using namespace engine;

void UpdateSplinePoint::OnEnable() {
    InGameEventsManager::GearIndication += {this, &UpdateSplinePoint::CarMode};
}

void UpdateSplinePoint::OnDisable() {
    InGameEventsManager::GearIndication -= {this, &UpdateSplinePoint::CarMode};
}

void UpdateSplinePoint::CarMode(bool forward) {
    if (!spline) return;
    if (forward) {
        spline->SetLocalPosition(Vector3::zero());
        return;
    }
    // Reverse steps add up: from z 0, two signals give -5 and then -10.
    Vector3 p = spline->localPosition();
    spline->SetLocalPosition({p.x, p.y, p.z - kReverseStep});
}
