#include "vehicles/cameras/Register.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/vcam/VirtualCamera.h"
#include "vehicles/cameras/CameraFollow.h"
#include "vehicles/cameras/CameraManager.h"
#include "vehicles/cameras/CameraTrigger.h"
#include "vehicles/cameras/CameraViewSetting.h"

using namespace engine;

void RegisterCameraTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<CameraFollow, MonoBehaviour>("CameraFollow")
        .Field("carTransform", &CameraFollow::carTransform)
        .Field("followSpeed", &CameraFollow::followSpeed)
        .Field("lookSpeed", &CameraFollow::lookSpeed)
        .Field("_positionOffset", &CameraFollow::_positionOffset)
        .Field("_rotationOffset", &CameraFollow::_rotationOffset)
        .Field("initialCameraPosition", &CameraFollow::initialCameraPosition)
        .Field("initialCarPosition", &CameraFollow::initialCarPosition)
        .Field("absoluteInitCameraPosition", &CameraFollow::absoluteInitCameraPosition);
    r.Component<CameraTrigger, MonoBehaviour>("CameraTrigger")
        .Field("isComplete", &CameraTrigger::isComplete)
        .Field("value", &CameraTrigger::value);
    r.Component<CameraManager, MonoBehaviour>("CameraManager")
        .Field("isLive", &CameraManager::isLive)
        .Field("levelCams", &CameraManager::levelCams)
        .Method("AddCamera", &CameraManager::AddCamera)
        .Method("ChangeCamera", &CameraManager::ChangeCamera);
    r.Component<CameraViewSetting, MonoBehaviour>("CameraViewSetting")
        .Field("mainCamera", &CameraViewSetting::mainCamera)
        .Field("viewportPosition", &CameraViewSetting::viewportPosition)
        .Field("minPos", &CameraViewSetting::minPos)
        .Field("maxPos", &CameraViewSetting::maxPos)
        .Field("normalWidth", &CameraViewSetting::normalWidth)
        .Field("currentWidth", &CameraViewSetting::currentWidth)
        .Method("AdjustPosition", &CameraViewSetting::AdjustPosition)
        .Method("ScreenValues", &CameraViewSetting::ScreenValues);
}
