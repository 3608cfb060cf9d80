// The editable control point of a spline path and the small enumerations of the spline module.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// How the curve passes through the points of a SplinePath.
CC_ENUM(SplineType,
        CatmullRom, ///< smooth through every point; tangents are not used
        Bezier,     ///< cubic segments shaped by each point's tangent handles
        Linear      ///< straight lines between the points
);

/// The space a SplinePath stores its points in.
CC_ENUM(SplineSpace,
        World, ///< scene coordinates; moving the path's object does not move the curve
        Local  ///< relative to the path's transform; the curve moves with its object
);

/// How a point's two tangent handles relate (what editing one of them does to the other).
CC_ENUM(SplinePointType,
        SmoothMirrored, ///< the handles are mirrored through the point
        SmoothFree,     ///< the handles stay on one line but keep their own lengths
        Broken          ///< the handles are independent
);

/// One control point. Tangents are handle positions in the same space as `position`:
/// `tangent` shapes the curve arriving at the point, `tangent2` the curve leaving it.
struct SplinePoint {
    Vector3 position;
    Vector3 tangent;
    Vector3 tangent2;
    /// The up direction of the path at this point (followers use it as their up).
    Vector3 normal = Vector3::up();
    /// Thickness at this point (for renderers and users of the path; 1 by default).
    float size = 1.0f;
    Color color = Color::white();
    SplinePointType type = SplinePointType::SmoothMirrored;

    SplinePoint() = default;
    /// A point whose handles sit on the point itself.
    explicit SplinePoint(Vector3 p) : position(p), tangent(p), tangent2(p) {}

    /// Moves the point and its handles together.
    void SetPosition(Vector3 p) {
        Vector3 d = p - position;
        position = p;
        tangent += d;
        tangent2 += d;
    }
    /// Sets the arriving handle; the leaving one follows according to `type`.
    void SetTangent(Vector3 t);
    /// Sets the leaving handle; the arriving one follows according to `type`.
    void SetTangent2(Vector3 t);
};

/// The path at one place: what a follower needs to stand there.
struct SplineSample {
    Vector3 position;
    /// Unit direction of travel (towards the end).
    Vector3 forward = Vector3::forward();
    /// Unit up, at right angles to forward.
    Vector3 up = Vector3::up();
    float size = 1.0f;
    Color color = Color::white();
    /// Fraction of the path's length from its start, 0..1.
    double percent = 0.0;
};

} // namespace engine
