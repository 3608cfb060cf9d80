// Joy: keeps a touch area over a 3D dashboard model. Each time it is enabled it moves the
// area, 0.1 s of real time later, to where the camera shows its own object.
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Camera;
}

class Joy : public engine::MonoBehaviour {
public:
    /// Seconds of real time between enabling and placing.
    static constexpr float kDelay = 0.1f;

    /// The touch area.
    engine::Ref<engine::Transform> ui;
    engine::Ref<engine::Camera> camera;

    /// Places the touch area now.
    void SetInDelay();

protected:
    void OnEnable() override;
};
