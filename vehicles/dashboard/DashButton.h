// DashButton: an invisible touch area placed over a 3D dashboard button. At start it moves to
// where the camera shows the model; a click replays the model's press animation (the tween
// animations the scene puts on the model).
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Camera;
}

class DashButton : public engine::MonoBehaviour {
public:
    /// The 3D button model.
    engine::Ref<engine::Transform> _button;
    /// Not read beyond start.
    float _displacement = 1.0f;
    engine::Ref<engine::Camera> _camera;
    /// The model's local height at start.
    float yPos = 0.0f;

    /// The touch area's click handler: restarts the model's press animation.
    void Click();

protected:
    void Start() override;
    void OnDestroy() override;
};
