#include "engine/spline/SplineCurve.h"

namespace engine::spline {

namespace {

// Point i with closed paths wrapping around; open paths get mirrored phantom points beyond
// their ends (P(-1) = 2 P0 - P1), so that Catmull-Rom ends leave along their first chord.
Vector3 PointAt(const CurveInput& c, int i) {
    const int n = int(c.points.size());
    if (c.closed) return c.points[((i % n) + n) % n].position;
    if (i < 0) return c.points[0].position * 2.0f - c.points[1].position;
    if (i >= n) return c.points[n - 1].position * 2.0f - c.points[n - 2].position;
    return c.points[i].position;
}

// The four control values of a segment for the curve type (Catmull-Rom neighbours or Bezier
// point, handle, handle, point).
void Controls(const CurveInput& c, int s, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) {
    if (c.type == SplineType::Bezier) {
        p0 = SegmentStart(c, s).position;
        p1 = SegmentStart(c, s).tangent2;
        p2 = SegmentEnd(c, s).tangent;
        p3 = SegmentEnd(c, s).position;
    } else {
        p0 = PointAt(c, s - 1);
        p1 = PointAt(c, s);
        p2 = PointAt(c, s + 1);
        p3 = PointAt(c, s + 2);
    }
}

} // namespace

int SegmentCount(int pointCount, bool closed) {
    if (pointCount < 2) return 0;
    return closed ? pointCount : pointCount - 1;
}

const SplinePoint& SegmentStart(const CurveInput& c, int s) {
    return c.points[s];
}

const SplinePoint& SegmentEnd(const CurveInput& c, int s) {
    return c.points[(s + 1) % int(c.points.size())];
}

Vector3 Position(const CurveInput& c, int s, float t) {
    if (c.type == SplineType::Linear)
        return Vector3::LerpUnclamped(SegmentStart(c, s).position, SegmentEnd(c, s).position, t);
    Vector3 p0, p1, p2, p3;
    Controls(c, s, p0, p1, p2, p3);
    const float t2 = t * t, t3 = t2 * t;
    if (c.type == SplineType::Bezier) {
        const float u = 1.0f - t;
        return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t2) + p3 * t3;
    }
    // Uniform Catmull-Rom: passes through p1 at t = 0 and p2 at t = 1 with tangents
    // (p2 - p0) / 2 and (p3 - p1) / 2.
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Vector3 Derivative(const CurveInput& c, int s, float t) {
    if (c.type == SplineType::Linear) return SegmentEnd(c, s).position - SegmentStart(c, s).position;
    Vector3 p0, p1, p2, p3;
    Controls(c, s, p0, p1, p2, p3);
    if (c.type == SplineType::Bezier) {
        const float u = 1.0f - t;
        return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
    }
    return ((p2 - p0) + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (2.0f * t) +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (3.0f * t * t)) *
           0.5f;
}

} // namespace engine::spline
