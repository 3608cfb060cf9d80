// VirtualCamera: a camera placement that the CameraBrain on the main camera can take over:
// a priority, an optional target to follow at an offset and one to look at, and a lens.
// The live virtual camera with the highest priority drives the brain's camera.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <vector>

namespace engine {

/// Where a camera stands, where it looks and its vertical field of view (degrees).
struct CameraState {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;
};

class VirtualCamera : public MonoBehaviour {
public:
    /// Higher wins; ties go to the camera activated (or re-prioritised) most recently.
    int priority = 0;
    /// Stands at follow's position plus followOffset; none: stays where its transform is.
    Ref<Transform> follow;
    /// World-space offset from `follow` (in follow's own axes with offsetInTargetSpace).
    Vector3 followOffset;
    bool offsetInTargetSpace = false;
    /// Looks at this transform's position; none: keeps its transform's rotation.
    Ref<Transform> lookAt;
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;

    void SetPriority(int value) { priority = value; }
    /// Enabled on an active object: a candidate for the brains.
    bool isLive() const { return isActiveAndEnabled(); }
    /// Places its own transform from follow and lookAt, and returns the resulting state.
    CameraState UpdateState();

    /// Every virtual camera that is enabled on an active object, in activation order.
    static std::vector<VirtualCamera*> LiveCameras();
    /// The live camera with the highest priority (the latest activated among equals), or none.
    static VirtualCamera* Highest();
    /// Order of the latest activation or priority change (for ties).
    long activationStamp() const { return _stamp; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    long _stamp = 0;
    int _stampedPriority = 0;
};

} // namespace engine
