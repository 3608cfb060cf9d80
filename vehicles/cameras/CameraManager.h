// CameraManager: the scene's list of the level's virtual cameras; switches the live one by
// priority (the chosen camera 20, the others 10).
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <vector>

namespace engine {
class VirtualCamera;
}

class CameraManager : public engine::MonoBehaviour {
public:
    static engine::Ref<CameraManager> Instance;

    /// Not read by the manager itself; scene data.
    bool isLive = false;
    std::vector<engine::Ref<engine::VirtualCamera>> levelCams;

    void AddCamera(engine::VirtualCamera* cam);
    /// newCam gets priority 20 (listed or not); every listed camera other than it gets 10.
    void ChangeCamera(engine::VirtualCamera* newCam);

protected:
    void Awake() override;
};
