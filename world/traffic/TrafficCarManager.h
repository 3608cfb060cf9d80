// TrafficCarManager: spawns a level's traffic when it wakes. For each path, in list order, it
// copies the car template carsAmount times (at the template's own position, with no parent)
// and places copy i at the path fraction 0.1 · i, the fraction summed in single precision.
// Where a car with a fraction past 1 stands, and whether cars loop, is the car template's
// follower setting.
#pragma once

#include "world/traffic/TraffiCars.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/scene/Template.h"

#include <memory>
#include <vector>

class TrafficCar;

class TrafficCarManager : public engine::MonoBehaviour {
public:
    /// The traffic car to copy; it carries a TrafficCar.
    std::shared_ptr<engine::Template> car;
    /// The paths and their car counts.
    std::vector<TraffiCars> trafficCars;

    /// Fraction step between neighbouring cars on a path.
    static constexpr float kSpacing = 0.1f;

    /// The cars this manager spawned, in spawn order.
    const std::vector<engine::Ref<TrafficCar>>& spawned() const { return _spawned; }

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<TrafficCar>> _spawned;
};
