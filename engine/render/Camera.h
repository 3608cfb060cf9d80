// Camera: renders the scene from its transform (looking along its forward axis) and converts
// between world, viewport and screen points.
//
// Screen points are pixels with (0, 0) at the bottom left and (pixelWidth, pixelHeight) at the
// top right; viewport points run from (0, 0) to (1, 1). The z of a screen or viewport point
// is the depth along the camera's forward axis in world units (negative behind the camera),
// and the reverse conversions place the point on the plane at that depth.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Layers.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

#include <vector>

namespace engine {

CC_ENUM(CameraClearFlags,
        Skybox,     ///< the sky gradient of RenderSettings
        SolidColor, ///< backgroundColor
        Depth,      ///< keeps the colour of cameras drawn before, clears depth
        Nothing);

class Camera : public Behaviour {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    /// Metres.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    /// Cameras draw in increasing depth.
    float depth = 0.0f;
    LayerMask cullingMask = LayerMask::Everything;
    bool orthographic = false;
    /// Half the view height in world units, for orthographic cameras.
    float orthographicSize = 5.0f;
    /// The part of the screen drawn into, normalised (0..1).
    Rect rect{0, 0, 1, 1};

    /// The first enabled camera tagged "MainCamera" on an active object, or nullptr.
    static Camera* main();
    /// Every enabled camera on an active object, in drawing order (depth, then creation).
    static std::vector<Camera*> allCameras();

    /// Pixels of the screen drawn into (rect scaled to Screen's size).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    /// pixelWidth / pixelHeight.
    float aspect() const;

    /// World to camera space (right-handed, looking down −Z, as GL expects).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    /// Camera space to clip space (GL conventions).
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    /// A ray from the near plane through the screen point.
    Ray ScreenPointToRay(Vector3 position) const;
    Ray ViewportPointToRay(Vector3 position) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The view matrix of the last pose asked about: the UI placing itself over models asks
    // several times a frame, and the pose seldom changes in between.
    mutable Vector3 _viewPosition;
    mutable Quaternion _viewRotation;
    mutable Matrix4x4 _view;
    mutable bool _viewValid = false;
};

} // namespace engine
