/*
 * Turns a style into a vibration length and passes it to the input layer.
 */
#include "core/settings/HapticFeedback.h"

#include "core/save/SaveData.h"

#include "engine/input/Input.h"

int HapticFeedback::DurationMs(HapticStyle style) {
    switch (style) {
    case HapticStyle::Heavy:
        return 100;
    case HapticStyle::Medium:
        return 80;
    case HapticStyle::Light:
        return 60;
    case HapticStyle::Soft:
        return 40;
    default:
        return 50;
    }
}

bool HapticFeedback::Generate(HapticStyle style) {
    // False covers both cases: the switch is off, or Vibrate itself returned false.
    if (!SaveData::Instance().Haptic) return false;
    return engine::Input::Vibrate(DurationMs(style));
}
