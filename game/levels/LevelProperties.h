// LevelProperties: the component on the root of every level template. It names the
// template's player vehicle, where the vehicle and the follow camera start, and the goal the
// progress bar measures to.
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {
class VirtualCamera;
}

class LevelProperties : public engine::MonoBehaviour {
public:
    /// The player vehicle inside the template (it carries the car controller and the text label).
    engine::Ref<engine::GameObject> carController;
    /// Where the vehicle starts (position and rotation).
    engine::Ref<engine::Transform> playerPos;
    /// Where the follow camera starts (position and rotation).
    engine::Ref<engine::Transform> cameraPos;
    /// The goal that the progress bar measures to.
    engine::Ref<engine::Transform> endPoint;
    /// Priority counter for ChangeCamera: each call raises it by 1 and gives the camera that
    /// priority, so the most recently chosen camera wins.
    int cameraPriority = 10;

    /// Raises cameraPriority by 1 and gives camera that priority (11 for the first call, then
    /// 12, ...). Invoked by the template's scene events. Without a camera nothing changes.
    void ChangeCamera(engine::VirtualCamera* camera);
};
