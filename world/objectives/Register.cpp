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
    r.Component<ParkingSpot, MonoBehaviour>("ParkingSpot")
        .Field("isOccupied", &ParkingSpot::isOccupied)
        .Field("parkingArea", &ParkingSpot::parkingArea)
        .Field("arrow", &ParkingSpot::arrow)
        .Field("playerLayerMask", &ParkingSpot::playerLayerMask)
        .Field("confetti", &ParkingSpot::confetti)
        .Field("parking", &ParkingSpot::parking);
    using V = TriggerVehicleEvent;
    r.Component<V, MonoBehaviour>("TriggerVehicleEvent")
        .Field("isOccupied", &V::isOccupied)
        .Field("delay", &V::delay)
        .Field("parkingArea", &V::parkingArea)
        .Field("arrow", &V::arrow)
        .Field("playerLayerMask", &V::playerLayerMask)
        .Field("OnTriggerEnter", &V::OnTriggerEnter)
        .Field("DelayedEvent", &V::DelayedEvent);
    r.Component<TriggerEvent, MonoBehaviour>("TriggerEvent")
        .Field("isComplete", &TriggerEvent::isComplete)
        .Field("delay", &TriggerEvent::delay)
        .Field("OnPlayerEnter", &TriggerEvent::OnPlayerEnter)
        .Field("delayedEvent", &TriggerEvent::delayedEvent);
    r.Component<CarBoundryDetector, MonoBehaviour>("CarBoundryDetector");
    r.Component<WreckedVehicle, MonoBehaviour>("WreckedVehicle")
        .Field("targetPos", &WreckedVehicle::targetPos)
        .Field("jawRetractPos", &WreckedVehicle::jawRetractPos)
        .Field("hookRetractPos", &WreckedVehicle::hookRetractPos)
        .Field("barRetractPos", &WreckedVehicle::barRetractPos)
        .Field("vehicleYPos", &WreckedVehicle::vehicleYPos);
    r.Component<VehicleDropArea, MonoBehaviour>("VehicleDropArea");
}
