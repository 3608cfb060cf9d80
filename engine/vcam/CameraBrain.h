// CameraBrain: sits on the main camera and lets the live virtual camera with the highest
// priority drive it. A change of camera blends over `defaultBlend` seconds with a smoothstep
// curve (3t² − 2t³): position lerped, rotation slerped, field of view lerped. The first camera
// after none is a cut. With no live virtual camera the camera keeps its own transform and
// lens. Brains run after every LateUpdate (the hook InstallVirtualCameras adds).
#pragma once

#include "engine/vcam/VirtualCamera.h"

namespace engine {

class Camera;

class CameraBrain : public MonoBehaviour {
public:
    /// Seconds a change of virtual camera takes; 0 cuts.
    float defaultBlend = 2.0f;
    /// Blends on real time instead of scaled game time.
    bool ignoreTimeScale = false;

    /// The Camera on the brain's object (what the brain drives), or nullptr.
    Camera* OutputCamera() const;
    /// The virtual camera driving the camera now, or nullptr when none is live.
    VirtualCamera* ActiveVirtualCamera() const { return _active.get(); }
    bool IsBlending() const { return _blending; }
    /// The state last given to the camera (also without a Camera component).
    const CameraState& currentState() const { return _output; }

    /// One step of dt seconds: picks the camera, advances a blend, places the camera.
    void ManualUpdate(float dt);

    /// Every enabled brain on an active object.
    static std::vector<CameraBrain*> All();
    /// Runs every brain once per frame in the LateUpdateEnd phase.
    static void UpdateAll();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(const CameraState& s);

    Ref<VirtualCamera> _active;
    /// The outgoing camera while it stays live; otherwise the blend starts from _fromState.
    Ref<VirtualCamera> _from;
    CameraState _fromState;
    CameraState _output;
    bool _blending = false;
    double _blendElapsed = 0.0;
};

} // namespace engine
