/*
 * Keeps a shared instance and a list of cameras, and selects one by raising its priority above the
 * rest.
 */
#include "vehicles/cameras/CameraManager.h"

#include "engine/vcam/VirtualCamera.h"

using namespace engine;

Ref<CameraManager> CameraManager::Instance;

void CameraManager::Awake() {
    if (!Instance) Instance = this;
}

void CameraManager::AddCamera(VirtualCamera* cam) {
    levelCams.push_back(cam);
}

void CameraManager::ChangeCamera(VirtualCamera* newCam) {
    if (newCam) newCam->SetPriority(20);
    // A null newCam leaves every live listed camera at 10.
    for (auto& cam : levelCams)
        if (cam && cam.get() != newCam) cam->SetPriority(10);
}
