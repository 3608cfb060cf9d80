// HapticFeedback: short vibrations, when the saved vibration switch (SaveData::Haptic) is on.
// A phone vibrates its motor; on the desktop the vibration is the rumble of a connected game
// controller, and without one nothing happens.
#pragma once

#include "engine/core/EnumNames.h"

CC_ENUM(HapticStyle, Heavy, Medium, Light, Rigid, Soft);

class HapticFeedback {
public:
    /// Vibrates once for the style's length (see DurationMs) when the switch is on. Returns
    /// true when a device vibrated.
    static bool Generate(HapticStyle style);
    /// Heavy 100 ms, Medium 80, Light 60, Soft 40, Rigid (and anything else) 50.
    static int DurationMs(HapticStyle style);
};
