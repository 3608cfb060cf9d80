// Registers the spline module's component types (SplinePath, SplineFollower), the point
// record and the enumerations with the type registry. Call after RegisterCoreTypes.
#pragma once

namespace engine {
void RegisterSplineTypes();
}
