// TraffiCars: one path of a traffic spawner and how many cars drive it.
#pragma once

#include "engine/core/Object.h"

namespace engine {
class SplinePath;
}

struct TraffiCars {
    /// The path the cars follow.
    engine::Ref<engine::SplinePath> path;
    /// How many cars to place on it (below 1: none).
    int carsAmount = 0;
};
