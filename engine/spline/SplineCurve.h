// The curve maths of a spline path, on points in their stored space: positions and
// derivatives of one segment at a parameter t in 0..1. Segment i runs from point i to point
// i + 1 (to point 0 for the closing segment of a closed path).
#pragma once

#include "engine/spline/SplinePoint.h"

#include <vector>

namespace engine::spline {

struct CurveInput {
    const std::vector<SplinePoint>& points;
    SplineType type;
    bool closed;
};

/// Open paths have n − 1 segments, closed paths n; fewer than 2 points have none.
int SegmentCount(int pointCount, bool closed);
Vector3 Position(const CurveInput& c, int segment, float t);
/// dPosition/dt; may be zero where Bezier handles sit on their points.
Vector3 Derivative(const CurveInput& c, int segment, float t);
/// The point records at the two ends of a segment.
const SplinePoint& SegmentStart(const CurveInput& c, int segment);
const SplinePoint& SegmentEnd(const CurveInput& c, int segment);

} // namespace engine::spline
