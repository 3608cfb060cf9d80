/*
 * Polls for the player's vehicle and completes the level once. Start arms the spot through _ready,
 * Update runs the box test while the spot is armed and unoccupied, and Fire sets isOccupied, which
 * ends the polling.
 */
#include "world/objectives/ParkingSpot.h"

#include "game/events/EventsManager.h"
#include "vehicles/guidance/OffscreenIndicator.h"
#include "world/objectives/VehicleZone.h"
#include "world/objectives/ZoneArrow.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

void ParkingSpot::Start() {
    if (!parkingArea) {
        Debug::LogError(kMissingAreaError);
        return;
    }
    _ready = true;
    // Sets the flag alone: Update then returns early, so Fire never runs for a vehicle that was
    // here from the start.
    if (objectives::ZoneStartsOccupied(*transform(), *parkingArea, playerLayerMask)) isOccupied = true;
    if (OffscreenIndicator* indicator = OffscreenIndicator::Instance()) indicator->SetTarget(transform());
}

Vector3 ParkingSpot::TestBoxCenter() const {
    return objectives::ZoneBoxCenter(*transform(), kTestBox);
}

// A parking area with a z size of 6 gives half-extents of (1, 0.5, 3).
Vector3 ParkingSpot::TestBoxHalfExtents() const {
    return objectives::ZoneBoxHalfExtents(parkingArea.get(), kTestBox);
}

void ParkingSpot::Update() {
    if (!_ready || isOccupied) return;
    if (objectives::VehicleInZone(*transform(), parkingArea.get(), kTestBox, playerLayerMask)) Fire();
}

void ParkingSpot::Fire() {
    isOccupied = true;
    EventsManager::RaiseOnLevelComplete();
    if (parking) parking->Stop();
    if (confetti) confetti->Play();
    objectives::HideZoneArrow(arrow.get());
}
