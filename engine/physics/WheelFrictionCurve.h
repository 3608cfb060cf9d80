// WheelFrictionCurve: the tyre's friction coefficient as a function of slip, and JointSpring,
// the wheel's suspension spring. Plain records, serialised with the wheel.
#pragma once

namespace engine {

/// Two cubic Hermite pieces: from (0, 0) rising to (extremumSlip, extremumValue) where it is
/// flat, then easing to (asymptoteSlip, asymptoteValue), flat beyond. The value is a friction
/// coefficient: force = value · stiffness · the wheel's normal load.
struct WheelFrictionCurve {
    /// Slip at the peak (longitudinal: ratio; sideways: radians).
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    /// Slip from which the value stays at asymptoteValue.
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    /// Multiplies the whole curve (0 = no grip).
    float stiffness = 1.0f;

    /// The curve's value at a slip (the sign of slip is ignored), stiffness included.
    float Evaluate(float slip) const;
};

/// The suspension spring.
struct JointSpring {
    /// N/m.
    float spring = 35000.0f;
    /// N·s/m.
    float damper = 4500.0f;
    /// Rest point along the travel: 0 = fully extended, 1 = fully compressed.
    float targetPosition = 0.5f;
};

} // namespace engine
