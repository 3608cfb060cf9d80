// LookAtCamera: turns its object every frame so that its forward axis points at a camera's
// position (world up as up). The main camera replaces the designer's camera at start.
#pragma once

#include "engine/core/MonoBehaviour.h"

class LookAtCamera : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> camera;

protected:
    void Start() override;
    void Update() override;
};
