// Small enumerations shared by the tween API and the tween-animation component.
#pragma once

#include "engine/core/EnumNames.h"

namespace engine {

/// How a tween with several loops repeats.
CC_ENUM(LoopType,
        Restart, ///< each loop starts again from the start value
        Yoyo     ///< loops alternate forward and backward (2 loops end at the start value)
);

/// How a rotation tween given by Euler angles turns.
enum class RotateMode {
    /// The end angles are wrapped to 0..360 and each axis turns the short way (at most 180°).
    Fast,
    /// Each axis turns by exactly end − start degrees, even beyond 360.
    FastBeyond360,
};

/// Restricts a look-at tween to turning about one world axis.
enum class AxisConstraint { None, X, Y, Z };

} // namespace engine
