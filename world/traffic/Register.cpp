/*
 * Describes the traffic types to the engine's type registry. TrafficLight and TraffiCars go in as
 * records without a base type, the others as components based on MonoBehaviour. Each record is
 * entered ahead of the manager of its group.
 */
#include "world/traffic/Register.h"

#include "world/traffic/LightChecker.h"
#include "world/traffic/TraffiCars.h"
#include "world/traffic/TrafficCar.h"
#include "world/traffic/TrafficCarManager.h"
#include "world/traffic/TrafficLight.h"
#include "world/traffic/TrafficLightsManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

using namespace engine;

void RegisterTrafficTypes() {
    auto& r = TypeRegistry::Instance();
    r.Record<TrafficLight>("TrafficLight")
        .CC_FIELD(TrafficLight, isRedLight)
        .CC_FIELD(TrafficLight, redLight)
        .CC_FIELD(TrafficLight, greenLight);
    // The lightsManager link is registered too, although the manager sets it at start-up; the
    // private _warned flag is left out.
    r.Component<LightChecker, MonoBehaviour>("LightChecker")
        .CC_FIELD(LightChecker, index)
        .CC_FIELD(LightChecker, canInteractAi)
        .CC_FIELD(LightChecker, lightsManager);
    using M = TrafficLightsManager;
    // SetManualLight is the one method registered in this function; the other entries are fields.
    r.Component<M, MonoBehaviour>("TrafficLightsManager")
        .CC_FIELD(M, changeLights)
        .CC_FIELD(M, lightChangeTime)
        .CC_FIELD(M, lightCheckers)
        .CC_FIELD(M, trafficLights)
        .CC_FIELD(M, timer)
        .CC_FIELD(M, currentLight)
        .Method("SetManualLight", &M::SetManualLight);
    r.Component<TrafficCar, MonoBehaviour>("TrafficCar")
        .CC_FIELD(TrafficCar, followSpeed)
        .CC_FIELD(TrafficCar, cars)
        .CC_FIELD(TrafficCar, splineFollower)
        .CC_FIELD(TrafficCar, collidedWithPlayer)
        .CC_FIELD(TrafficCar, queueGap);
    // TraffiCars is a plain record of two fields, a different type from the TrafficCar component
    // above despite the similar name.
    r.Record<TraffiCars>("TraffiCars").CC_FIELD(TraffiCars, path).CC_FIELD(TraffiCars, carsAmount);
    r.Component<TrafficCarManager, MonoBehaviour>("TrafficCarManager")
        .CC_FIELD(TrafficCarManager, car)
        .CC_FIELD(TrafficCarManager, trafficCars);
}
