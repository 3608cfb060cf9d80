// Ray: an origin and a unit direction (camera picking, physics queries).
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    /// Unit length (normalised on construction).
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

    /// The point distance units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
