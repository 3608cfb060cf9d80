/*
 * Fills the level's paths with cars by copying one template while the manager wakes. Each usable
 * copy is recorded, then its own follower is given the path and a starting fraction.
 */
#include "world/traffic/TrafficCarManager.h"

#include "world/traffic/TrafficCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/spline/SplineFollower.h"

using namespace engine;

void TrafficCarManager::Awake() {
    if (!car) {
        if (!trafficCars.empty())
            Debug::LogError("TrafficCarManager on \"" + gameObject()->name() + "\" has no car template");
        return;
    }
    for (const TraffiCars& entry : trafficCars) {
        // Summed, not multiplied, in float: the fractions are 0, 0.1, 0.2, ... as float adds them.
        float fraction = 0.0f;
        for (int i = 0; i < entry.carsAmount; ++i) {
            GameObject* copy = Instantiate(*car);
            auto* traffic = copy ? copy->GetComponent<TrafficCar>() : nullptr;
            if (!traffic) {
                Debug::LogError("TrafficCarManager on \"" + gameObject()->name() +
                                "\": the car template carries no TrafficCar");
                // One copy without a TrafficCar ends the whole spawn, remaining paths included,
                // because they would copy the same template; cars already placed stay.
                if (copy) Object::Destroy(copy);
                return;
            }
            _spawned.emplace_back(traffic);
            if (SplineFollower* follower = traffic->splineFollower.get()) {
                follower->SetSpline(entry.path.get());
                // Float summing drifts: copy 10 gets about 1.0000001, just past 1.
                follower->SetPercent(double(fraction));
            }
            fraction += kSpacing;
        }
    }
}
