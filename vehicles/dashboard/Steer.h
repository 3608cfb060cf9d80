// Steer: a dashboard model that rises by 1 unit while the steering wheel is held and sinks
// back when it is released (0.15 s, linear). It listens to the wheel's press event while
// enabled.
#pragma once

#include "engine/core/MonoBehaviour.h"

class Steer : public engine::MonoBehaviour {
public:
    /// Seconds of the rise and of the fall.
    static constexpr float kSeconds = 0.15f;
    /// Local height change, units.
    static constexpr float kRise = 1.0f;

    /// Listener of the wheel's press event: true when pressed.
    void OnPress(bool pressed);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
