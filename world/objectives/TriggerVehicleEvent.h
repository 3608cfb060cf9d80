// TriggerVehicleEvent: a zone the vehicle must reach, detected like a parking spot (a
// world-aligned box 1.3 units above the zone, 2.6 × 2 units across, as long as the area's z
// size). When the vehicle arrives it runs OnTriggerEnter at once and DelayedEvent `delay`
// seconds of real time later, stops the zone's own effect and sinks the marker arrow. It
// fires once and does not complete the level itself. It makes itself the off-screen arrow's
// goal when it starts.
#pragma once

#include "world/objectives/VehicleZone.h"

#include "engine/core/EventList.h"
#include "engine/core/Layers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
}

class TriggerVehicleEvent : public engine::MonoBehaviour {
public:
    static constexpr float kBoxHeight = 1.3f;
    static constexpr float kHalfWidth = 1.3f;
    static constexpr float kHalfHeight = 1.0f;
    /// The raised box a vehicle must enter (see VehicleZone.h).
    static constexpr objectives::ZoneBox kTestBox{kBoxHeight, kHalfWidth, kHalfHeight};

    /// True once fired, or when the vehicle was already in the zone at start.
    bool isOccupied = false;
    /// Seconds of real time between the two action lists.
    float delay = 1.5f;
    /// The zone's area; only its size is used.
    engine::Ref<engine::BoxCollider> parkingArea;
    /// The zone's marker arrow.
    engine::Ref<engine::Transform> arrow;
    engine::LayerMask playerLayerMask;
    /// Run at once when the vehicle arrives.
    engine::EventList OnTriggerEnter;
    /// Run `delay` seconds later.
    engine::EventList DelayedEvent;

    engine::Vector3 TestBoxCenter() const;
    engine::Vector3 TestBoxHalfExtents() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Fire();
    bool _ready = false;
};
