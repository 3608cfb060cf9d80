/*
 * Describes the objective components to the engine's type registry, each under a string name with
 * the public fields that hold its settings and state. The chained field calls belong to the
 * component named just before them. No methods are registered here.
 */
#include "world/objectives/Register.h"

#include "world/objectives/CarBoundryDetector.h"
#include "world/objectives/ParkingSpot.h"
#include "world/objectives/TriggerEvent.h"
#include "world/objectives/TriggerVehicleEvent.h"
#include "world/objectives/VehicleDropArea.h"
#include "world/objectives/WreckedVehicle.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

void RegisterObjectiveTypes() {
    auto& r = TypeRegistry::Instance();
    // The private _ready flag is left out, since Start sets it once it has found the parking area.
    r.Component<ParkingSpot, MonoBehaviour>("ParkingSpot")
        .CC_FIELD(ParkingSpot, isOccupied)
        .CC_FIELD(ParkingSpot, parkingArea)
        .CC_FIELD(ParkingSpot, arrow)
        .CC_FIELD(ParkingSpot, playerLayerMask)
        .CC_FIELD(ParkingSpot, confetti)
        .CC_FIELD(ParkingSpot, parking);
    using V = TriggerVehicleEvent;
    // OnTriggerEnter is an event list in this type, a data field like DelayedEvent, and not the
    // physics callback of the same name in TriggerEvent.
    r.Component<V, MonoBehaviour>("TriggerVehicleEvent")
        .CC_FIELD(V, isOccupied)
        .CC_FIELD(V, delay)
        .CC_FIELD(V, parkingArea)
        .CC_FIELD(V, arrow)
        .CC_FIELD(V, playerLayerMask)
        .CC_FIELD(V, OnTriggerEnter)
        .CC_FIELD(V, DelayedEvent);
    // Here OnTriggerEnter is the callback, so the lists it runs are registered instead.
    r.Component<TriggerEvent, MonoBehaviour>("TriggerEvent")
        .CC_FIELD(TriggerEvent, isComplete)
        .CC_FIELD(TriggerEvent, delay)
        .CC_FIELD(TriggerEvent, OnPlayerEnter)
        .CC_FIELD(TriggerEvent, delayedEvent);
    // This type has no instance fields, so its name and base type are enough.
    r.Component<CarBoundryDetector, MonoBehaviour>("CarBoundryDetector");
    r.Component<WreckedVehicle, MonoBehaviour>("WreckedVehicle")
        .CC_FIELD(WreckedVehicle, targetPos)
        .CC_FIELD(WreckedVehicle, jawRetractPos)
        .CC_FIELD(WreckedVehicle, hookRetractPos)
        .CC_FIELD(WreckedVehicle, barRetractPos)
        .CC_FIELD(WreckedVehicle, vehicleYPos);
    r.Component<VehicleDropArea, MonoBehaviour>("VehicleDropArea");
}
