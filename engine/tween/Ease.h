// Easing curves for tweens: each maps the normalised time t (0..1) of one loop to the eased
// progress. Most curves start at 0 and end at 1; back and elastic curves leave 0..1 on the way.
#pragma once

#include "engine/core/EnumNames.h"

namespace engine {

/// The easing curves a tween can use. The default of a tween is OutQuad; of a sequence, Linear.
CC_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
        InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc,
        OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce,
        OutBounce, InOutBounce);

/// The overshoot of the back curves (about 10 % past the end).
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Eased progress at t (0..1). overshoot is the back curves' s; elastic curves use it as their
/// amplitude when it is above 1 (below 1 they use the plain amplitude of 1).
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

/// Registers the Ease enumeration by name with the type registry.
void RegisterEaseEnum();

} // namespace engine
