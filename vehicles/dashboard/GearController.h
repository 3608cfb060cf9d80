// GearController: the forward/reverse toggle on the dashboard. Each click of its button flips
// the gear, turns the lever model to the gear's angle over 0.25 s, hides the reverse hint and
// tells the lamps, the guide line and the spline updaters the new gear. The lamps learn the
// initial gear 0.15 s of real time after the level starts.
#pragma once

#include "game/levels/SteeringDirection.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Camera;
} // namespace engine

class GearController : public engine::MonoBehaviour {
public:
    /// Seconds the lever takes to turn to the new gear.
    static constexpr float kLeverSeconds = 0.25f;
    /// Seconds of real time after start before the lamps are told the initial gear.
    static constexpr float kInitialLampDelay = 0.15f;

    /// The local axis the lever turns about (set per level); only XAxis and ZAxis move it.
    SteeringDirection gearDirection = SteeringDirection::XAxis;
    bool _forward = true;
    /// The 3D lever model (set per level).
    engine::Ref<engine::Transform> _shifter;
    /// Not read by the gear operations.
    engine::Ref<engine::Camera> _camera;
    /// Lever angle for forward and for reverse, degrees (set per level).
    float startValue = 0.0f;
    float endValue = 0.0f;

    /// True for forward, false for reverse.
    bool Forward() const { return _forward; }
    /// The button's click handler: flips the gear.
    void ChangeGear();
    /// The level's lever model, its axis and its forward and reverse angles (degrees).
    void SetDashboardLever(SteeringDirection direction, engine::Transform* shifter, float startValue,
                           float endValue);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> _button;
    engine::Tween _leverTween;
};
