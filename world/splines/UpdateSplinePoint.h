// UpdateSplinePoint: moves a guide path's object back while the player reverses. While enabled
// it listens to the gear lever: forward puts the path object at its parent's origin, and each
// reverse signal moves it kReverseStep metres further back along its local z.
#pragma once

#include "engine/core/MonoBehaviour.h"

class UpdateSplinePoint : public engine::MonoBehaviour {
public:
    /// The spline path object that is moved.
    engine::Ref<engine::Transform> spline;

    /// Metres each reverse signal moves the path object back.
    static constexpr float kReverseStep = 5.0f;

    /// Forward: local position (0, 0, 0). Reverse: local z lowered by kReverseStep.
    void CarMode(bool forward);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
