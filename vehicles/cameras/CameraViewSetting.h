// CameraViewSetting: places its object (the 3D dashboard) at the centre of the camera's view,
// nearer on a screen of the reference width and farther the more the width differs from it.
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Camera;
}

class CameraViewSetting : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Camera> mainCamera;
    /// x, y: viewport fractions; z: depth in metres, recomputed by AdjustPosition.
    engine::Vector3 viewportPosition{0.5f, 0.5f, 10.0f};
    /// Depth (m) on a screen exactly normalWidth wide.
    float minPos = 5.75f;
    /// Depth (m) on a screen whose width differs from normalWidth by 100 % or more.
    float maxPos = 7.0f;
    /// The reference screen width in pixels (scene data).
    float normalWidth = 1080.0f;
    /// The screen width last read, in pixels.
    float currentWidth = 0.0f;

    /// Recomputes viewportPosition.z from the screen width and moves the object to that point
    /// of mainCamera's viewport (world space). Runs at Start; scene event lists may call it.
    void AdjustPosition();
    /// Logs the screen's size.
    void ScreenValues();

protected:
    void Start() override { AdjustPosition(); }
};
