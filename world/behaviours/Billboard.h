// Billboard: keeps its object parallel to the screen. After all other per-frame updates it
// turns the object to look along the camera's forward direction (world up as up), not at
// the camera's position, so every billboard on screen faces the same way. Without a camera
// set it takes the main camera's transform on first use.
#pragma once

#include "engine/core/MonoBehaviour.h"

class Billboard : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> _cam;

protected:
    void LateUpdate() override;
};
