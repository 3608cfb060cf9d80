/*
 * Describes the level types to the engine's shared type registry, so that their fields and methods
 * can be reached by name. Enumerations go in first, then the records, then the two components.
 * Each chain opens with one type's name and adds that type's fields and methods link by link. The
 * engine headers included here give the full types of classes that a level header may only
 * forward-declare, as LevelProperties.h does with VirtualCamera.
 */
#include "game/levels/Register.h"

#include "game/levels/LevelManager.h"
#include "game/levels/LevelProperties.h"

#include "vehicles/cameras/CameraFollow.h"
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/vcam/VirtualCamera.h"

void RegisterLevelTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Enum<Controller>("Controller");
    // Stored data refers to these values by enumerator name, so renaming one, say ZInverse, would
    // cut off the data already saved with it.
    r.Enum<SteeringDirection>("SteeringDirection");
    r.Record<LevelOrder>("LevelOrder").CC_FIELD(LevelOrder, levelName).CC_FIELD(LevelOrder, index);
    r.Record<Level>("Level")
        .CC_FIELD(Level, vehicleLevel)
        .CC_FIELD(Level, tutorialLevel)
        .CC_FIELD(Level, vehicleIcon)
        .CC_FIELD(Level, controllerType)
        .CC_FIELD(Level, reward)
        .CC_FIELD(Level, hardLevel)
        .CC_FIELD(Level, startText)
        .CC_FIELD(Level, cameraOffset)
        .CC_FIELD(Level, playerObject)
        .CC_FIELD(Level, cameraPos)
        .CC_FIELD(Level, playerPos)
        .CC_FIELD(Level, endPoint);
    r.Record<DashBoards>("DashBoards")
        .CC_FIELD(DashBoards, direction)
        .CC_FIELD(DashBoards, gearDirection)
        .CC_FIELD(DashBoards, dashboard)
        .CC_FIELD(DashBoards, steering)
        .CC_FIELD(DashBoards, gearButton)
        .CC_FIELD(DashBoards, gearStartValue)
        .CC_FIELD(DashBoards, gearEndValue);

    // The second template argument is the base class. With cameraPriority registered, stored data
    // can start the counter elsewhere than at 10: from 20, the first ChangeCamera gives 21.
    r.Component<LevelProperties, engine::MonoBehaviour>("LevelProperties")
        .CC_FIELD(LevelProperties, carController)
        .CC_FIELD(LevelProperties, playerPos)
        .CC_FIELD(LevelProperties, cameraPos)
        .CC_FIELD(LevelProperties, endPoint)
        .CC_FIELD(LevelProperties, cameraPriority)
        .Method("ChangeCamera", &LevelProperties::ChangeCamera);

    // Method names are strings of their own: when a C++ method is renamed, event lists holding the
    // old name still find it only if the string here stays as it is. SetDashBoard is cast to the
    // form that takes an int, because the bare address of an overloaded method does not say which
    // one is meant.
    r.Component<LevelManager, engine::MonoBehaviour>("LevelManager")
        .CC_FIELD(LevelManager, currentLevel)
        .CC_FIELD(LevelManager, dashSteering)
        .CC_FIELD(LevelManager, dashJoystick)
        .CC_FIELD(LevelManager, steeringWheel)
        .CC_FIELD(LevelManager, gearShifter)
        .CC_FIELD(LevelManager, joystick)
        .CC_FIELD(LevelManager, cameraFollow)
        .CC_FIELD(LevelManager, dashCamera)
        .CC_FIELD(LevelManager, levelsPath)
        .CC_FIELD(LevelManager, levelsParent)
        .CC_FIELD(LevelManager, levels)
        .CC_FIELD(LevelManager, steeringWheelController)
        .CC_FIELD(LevelManager, gearController)
        .CC_FIELD(LevelManager, dashBoards)
        .CC_FIELD(LevelManager, progressHandleImage)
        .CC_FIELD(LevelManager, vehicleHandle)
        .CC_FIELD(LevelManager, planeHandle)
        .CC_FIELD(LevelManager, testing)
        .CC_FIELD(LevelManager, testLevel)
        .CC_FIELD(LevelManager, oldOrder)
        .CC_FIELD(LevelManager, newOrder)
        .Method("SetDashBoard", static_cast<void (LevelManager::*)(int)>(&LevelManager::SetDashBoard))
        .Method("DeactiveController", &LevelManager::DeactiveController)
        .Method("SkipLevel", &LevelManager::SkipLevel)
        .Method("UnlockVehicle", &LevelManager::UnlockVehicle)
        .Method("OnClickNext", &LevelManager::OnClickNext)
        .Method("OnClickDoubleReward", &LevelManager::OnClickDoubleReward)
        .Method("OnClickMultiplier", &LevelManager::OnClickMultiplier)
        .Method("InitLevelsName", &LevelManager::InitLevelsName)
        .Method("LevelComplete", &LevelManager::LevelComplete);
}
