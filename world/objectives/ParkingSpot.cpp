#include "world/objectives/ParkingSpot.h"

#include "game/events/EventsManager.h"
#include "vehicles/guidance/OffscreenIndicator.h"
#include "world/objectives/ZoneArrow.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

void ParkingSpot::Start() {
    if (!parkingArea) {
        Debug::LogError(kMissingAreaError);
        return;
    }
    _ready = true;
    // Neither the spot's rotation nor the collider's own centre or scale enters the boxes.
    Vector3 half = parkingArea->size * 0.5f;
    if (!Physics::OverlapBox(transform()->position(), half, Quaternion::identity(), playerLayerMask).empty())
        isOccupied = true;
    if (OffscreenIndicator* indicator = OffscreenIndicator::Instance()) indicator->SetTarget(transform());
}

Vector3 ParkingSpot::TestBoxCenter() const {
    return transform()->position() + Vector3(0, kBoxHeight, 0);
}

Vector3 ParkingSpot::TestBoxHalfExtents() const {
    float halfLength = parkingArea ? parkingArea->size.z * 0.5f : 0.0f;
    return {kHalfWidth, kHalfHeight, halfLength};
}

void ParkingSpot::Update() {
    if (!_ready || isOccupied) return;
    if (Physics::OverlapBox(TestBoxCenter(), TestBoxHalfExtents(), Quaternion::identity(), playerLayerMask)
            .empty())
        return;
    Fire();
}

void ParkingSpot::Fire() {
    isOccupied = true;
    EventsManager::RaiseOnLevelComplete();
    if (parking) parking->Stop();
    if (confetti) confetti->Play();
    objectives::HideZoneArrow(arrow.get());
}
