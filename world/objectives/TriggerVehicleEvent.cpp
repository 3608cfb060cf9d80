/*
 * Polls a raised box for the player's vehicle and runs two action lists when it arrives. Start
 * arms the zone, Update tests while the zone is armed and unoccupied, and Fire sets isOccupied,
 * runs the first list and schedules the second.
 */
#include "world/objectives/TriggerVehicleEvent.h"

#include "vehicles/guidance/OffscreenIndicator.h"
#include "world/objectives/ParkingSpot.h"
#include "world/objectives/VehicleZone.h"
#include "world/objectives/ZoneArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

using namespace engine;

void TriggerVehicleEvent::Start() {
    if (!parkingArea) {
        Debug::LogError(ParkingSpot::kMissingAreaError);
        return;
    }
    _ready = true;
    // A vehicle already here at the start marks the zone as done, so neither action list runs.
    if (objectives::ZoneStartsOccupied(*transform(), *parkingArea, playerLayerMask)) isOccupied = true;
    if (OffscreenIndicator* indicator = OffscreenIndicator::Instance()) indicator->SetTarget(transform());
}

Vector3 TriggerVehicleEvent::TestBoxCenter() const {
    return objectives::ZoneBoxCenter(*transform(), kTestBox);
}

// An area with a z size of 8 gives half-extents of (1.3, 1, 4).
Vector3 TriggerVehicleEvent::TestBoxHalfExtents() const {
    return objectives::ZoneBoxHalfExtents(parkingArea.get(), kTestBox);
}

void TriggerVehicleEvent::Update() {
    if (!_ready || isOccupied) return;
    if (objectives::VehicleInZone(*transform(), parkingArea.get(), kTestBox, playerLayerMask)) Fire();
}

void TriggerVehicleEvent::Fire() {
    // Set first, so Update cannot fire the zone again on later frames.
    isOccupied = true;
    OnTriggerEnter.Invoke();
    // Held by the tween system, so it runs even if the zone is deactivated meanwhile; dropped
    // only when the zone is destroyed (a scene reload).
    Tween::DelayedCall(delay, [this] { DelayedEvent.Invoke(); }).SetTarget(this);
    // The effect is looked up on the zone's own object, and a zone without one simply skips this
    // step.
    if (auto* effect = gameObject()->GetComponent<ParticleSystem>()) effect->Stop();
    objectives::HideZoneArrow(arrow.get());
}
