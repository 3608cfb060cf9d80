/*
 * Enters the four camera components in the shared type registry, each under a string name and with
 * MonoBehaviour as its base.
 */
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
    // Bound by reference, so the entries go into the shared registry and not into a copy.
    auto& r = TypeRegistry::Instance();
    // The three captured vectors are listed too, but the delayed callback in Start overwrites
    // them.
    r.Component<CameraFollow, MonoBehaviour>("CameraFollow")
        .CC_FIELD(CameraFollow, carTransform)
        .CC_FIELD(CameraFollow, followSpeed)
        .CC_FIELD(CameraFollow, lookSpeed)
        .CC_FIELD(CameraFollow, _positionOffset)
        .CC_FIELD(CameraFollow, _rotationOffset)
        .CC_FIELD(CameraFollow, initialCameraPosition)
        .CC_FIELD(CameraFollow, initialCarPosition)
        .CC_FIELD(CameraFollow, absoluteInitCameraPosition);
    // A trigger whose isComplete is already true ignores the player's first entry as well.
    r.Component<CameraTrigger, MonoBehaviour>("CameraTrigger")
        .CC_FIELD(CameraTrigger, isComplete)
        .CC_FIELD(CameraTrigger, value);
    // Instance is static and is not listed; Awake fills it.
    r.Component<CameraManager, MonoBehaviour>("CameraManager")
        .CC_FIELD(CameraManager, isLive)
        .CC_FIELD(CameraManager, levelCams)
        .Method("AddCamera", &CameraManager::AddCamera)
        .Method("ChangeCamera", &CameraManager::ChangeCamera);
    // currentWidth and the z of viewportPosition are results: AdjustPosition recomputes both at
    // Start, while x and y keep their set values.
    r.Component<CameraViewSetting, MonoBehaviour>("CameraViewSetting")
        .CC_FIELD(CameraViewSetting, mainCamera)
        .CC_FIELD(CameraViewSetting, viewportPosition)
        .CC_FIELD(CameraViewSetting, minPos)
        .CC_FIELD(CameraViewSetting, maxPos)
        .CC_FIELD(CameraViewSetting, normalWidth)
        .CC_FIELD(CameraViewSetting, currentWidth)
        .Method("AdjustPosition", &CameraViewSetting::AdjustPosition)
        .Method("ScreenValues", &CameraViewSetting::ScreenValues);
}
