#include "world/objectives/TriggerVehicleEvent.h"

#include "vehicles/guidance/OffscreenIndicator.h"
#include "world/objectives/ParkingSpot.h"
#include "world/objectives/ZoneArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

using namespace engine;

void TriggerVehicleEvent::Start() {
    if (!parkingArea) {
        Debug::LogError(ParkingSpot::kMissingAreaError);
        return;
    }
    _ready = true;
    Vector3 half = parkingArea->size * 0.5f;
    if (!Physics::OverlapBox(transform()->position(), half, Quaternion::identity(), playerLayerMask).empty())
        isOccupied = true;
    if (OffscreenIndicator* indicator = OffscreenIndicator::Instance()) indicator->SetTarget(transform());
}

Vector3 TriggerVehicleEvent::TestBoxCenter() const {
    return transform()->position() + Vector3(0, kBoxHeight, 0);
}

Vector3 TriggerVehicleEvent::TestBoxHalfExtents() const {
    float halfLength = parkingArea ? parkingArea->size.z * 0.5f : 0.0f;
    return {kHalfWidth, kHalfHeight, halfLength};
}

void TriggerVehicleEvent::Update() {
    if (!_ready || isOccupied) return;
    if (Physics::OverlapBox(TestBoxCenter(), TestBoxHalfExtents(), Quaternion::identity(), playerLayerMask)
            .empty())
        return;
    Fire();
}

void TriggerVehicleEvent::Fire() {
    isOccupied = true;
    OnTriggerEnter.Invoke();
    // Held by the tween system, so it runs even if the zone is deactivated meanwhile; dropped
    // only when the zone is destroyed (a scene reload).
    Tween::DelayedCall(delay, [this] { DelayedEvent.Invoke(); }).SetTarget(this);
    if (auto* effect = gameObject()->GetComponent<ParticleSystem>()) effect->Stop();
    objectives::HideZoneArrow(arrow.get());
}
