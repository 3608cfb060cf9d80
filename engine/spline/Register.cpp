/*
 * Adds the spline enumerations, the point record and both components to the shared type registry,
 * with the fields and methods reachable by name.
 */
#include "engine/spline/Register.h"

#include "engine/core/TypeRegistry.h"
#include "engine/spline/SplineFollower.h"

namespace engine {

void RegisterSplineTypes() {
    auto& r = TypeRegistry::Instance();
    r.Enum<SplineType>("SplineType");
    r.Enum<SplineSpace>("SplineSpace");
    r.Enum<SplinePointType>("SplinePointType");
    r.Enum<SplineWrapMode>("SplineWrapMode");
    // Both tangents are handle positions, not offsets: mirrored about a position at x = 5, a
    // handle at 3 puts the other at 7.
    r.Record<SplinePoint>("SplinePoint")
        .CC_FIELD(SplinePoint, position)
        .CC_FIELD(SplinePoint, tangent)
        .CC_FIELD(SplinePoint, tangent2)
        .CC_FIELD(SplinePoint, normal)
        .CC_FIELD(SplinePoint, size)
        .CC_FIELD(SplinePoint, color)
        .CC_FIELD(SplinePoint, type);
    // A new sampleRate or point count makes the length table stale by itself; after writing type,
    // isClosed or an existing point directly, call Rebuild.
    r.Component<SplinePath, MonoBehaviour>("SplinePath")
        .CC_FIELD(SplinePath, type)
        .CC_FIELD(SplinePath, space)
        .CC_FIELD(SplinePath, isClosed)
        .CC_FIELD(SplinePath, sampleRate)
        .CC_FIELD(SplinePath, points)
        .Method("Rebuild", &SplinePath::Rebuild);
    // The current fraction and ping-pong direction are not registered, so field values carry only
    // startPercent, which Start applies unless SetPercent ran earlier.
    r.Component<SplineFollower, MonoBehaviour>("SplineFollower")
        .CC_FIELD(SplineFollower, spline)
        .CC_FIELD(SplineFollower, followSpeed)
        .CC_FIELD(SplineFollower, follow)
        .CC_FIELD(SplineFollower, wrapMode)
        .CC_FIELD(SplineFollower, startPercent)
        .CC_FIELD(SplineFollower, applyPosition)
        .CC_FIELD(SplineFollower, applyRotation)
        .CC_FIELD(SplineFollower, onEndReached)
        .CC_FIELD(SplineFollower, onBeginningReached)
        .Method("SetFollow", &SplineFollower::SetFollow)
        .Method("SetFollowSpeed", &SplineFollower::SetFollowSpeed);
}

} // namespace engine
