/*
 * Does the whole handover in one pass each time the component is enabled, skipping any step whose
 * camera, level manager or virtual camera is absent.
 */
#include "vehicles/dashboard/ChangeVehicle.h"

#include "game/levels/LevelManager.h"
#include "vehicles/cameras/CameraFollow.h"
#include "vehicles/car/CorvaneCarController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/vcam/VirtualCamera.h"

using namespace engine;

void ChangeVehicle::OnEnable() {
    CameraFollow* follow = nullptr;
    if (Camera* main = Camera::main()) follow = main->gameObject()->GetComponent<CameraFollow>();
    // The scene-wide search is only a fallback for when there is no main camera or it carries no
    // CameraFollow.
    if (!follow) follow = GameObject::FindObjectOfType<CameraFollow>();
    if (follow) {
        follow->carTransform = transform();
        follow->_positionOffset = cameraOffset;
    }
    LevelManager* levels = LevelManager::Instance();
    // The car controller is looked up on this same object, so the component belongs beside it.
    if (levels) levels->ChangeCar(gameObject()->GetComponent<CorvaneCarController>(), endPoint.get());
    if (virtualCamera) virtualCamera->SetPriority(kCameraPriority);
    if (levels) levels->SetDashBoard(kDashboardEntry);
}
