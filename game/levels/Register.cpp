#include "game/levels/Register.h"

#include "game/levels/LevelManager.h"
#include "game/levels/LevelProperties.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/vcam/VirtualCamera.h"

void RegisterLevelTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Enum<Controller>("Controller",
                       {{"Steering", Controller::Steering}, {"Joystick", Controller::Joystick}});
    r.Enum<SteeringDirection>("SteeringDirection", {{"XAxis", SteeringDirection::XAxis},
                                                    {"YAxis", SteeringDirection::YAxis},
                                                    {"ZAxis", SteeringDirection::ZAxis},
                                                    {"XInverse", SteeringDirection::XInverse},
                                                    {"YInverse", SteeringDirection::YInverse},
                                                    {"ZInverse", SteeringDirection::ZInverse}});
    r.Record<LevelOrder>("LevelOrder")
        .Field("levelName", &LevelOrder::levelName)
        .Field("index", &LevelOrder::index);
    r.Record<Level>("Level")
        .Field("vehicleLevel", &Level::vehicleLevel)
        .Field("tutorialLevel", &Level::tutorialLevel)
        .Field("vehicleIcon", &Level::vehicleIcon)
        .Field("controllerType", &Level::controllerType)
        .Field("reward", &Level::reward)
        .Field("startText", &Level::startText)
        .Field("cameraOffset", &Level::cameraOffset)
        .Field("playerObject", &Level::playerObject)
        .Field("cameraPos", &Level::cameraPos)
        .Field("playerPos", &Level::playerPos)
        .Field("endPoint", &Level::endPoint);
    r.Record<DashBoards>("DashBoards")
        .Field("direction", &DashBoards::direction)
        .Field("gearDirection", &DashBoards::gearDirection)
        .Field("dashboard", &DashBoards::dashboard)
        .Field("steering", &DashBoards::steering)
        .Field("gearButton", &DashBoards::gearButton)
        .Field("gearStartValue", &DashBoards::gearStartValue)
        .Field("gearEndValue", &DashBoards::gearEndValue);

    r.Component<LevelProperties, engine::MonoBehaviour>("LevelProperties")
        .Field("carController", &LevelProperties::carController)
        .Field("playerPos", &LevelProperties::playerPos)
        .Field("cameraPos", &LevelProperties::cameraPos)
        .Field("endPoint", &LevelProperties::endPoint)
        .Field("cameraPriority", &LevelProperties::cameraPriority)
        .Method("ChangeCamera", &LevelProperties::ChangeCamera);

    r.Component<LevelManager, engine::MonoBehaviour>("LevelManager")
        .Field("currentLevel", &LevelManager::currentLevel)
        .Field("dashSteering", &LevelManager::dashSteering)
        .Field("dashJoystick", &LevelManager::dashJoystick)
        .Field("steeringWheel", &LevelManager::steeringWheel)
        .Field("gearShifter", &LevelManager::gearShifter)
        .Field("joystick", &LevelManager::joystick)
        .Field("cameraFollow", &LevelManager::cameraFollow)
        .Field("dashCamera", &LevelManager::dashCamera)
        .Field("levelsPath", &LevelManager::levelsPath)
        .Field("levelsParent", &LevelManager::levelsParent)
        .Field("levels", &LevelManager::levels)
        .Field("steeringWheelController", &LevelManager::steeringWheelController)
        .Field("gearController", &LevelManager::gearController)
        .Field("dashBoards", &LevelManager::dashBoards)
        .Field("progressHandleImage", &LevelManager::progressHandleImage)
        .Field("vehicleHandle", &LevelManager::vehicleHandle)
        .Field("planeHandle", &LevelManager::planeHandle)
        .Field("testing", &LevelManager::testing)
        .Field("testLevel", &LevelManager::testLevel)
        .Field("oldOrder", &LevelManager::oldOrder)
        .Field("newOrder", &LevelManager::newOrder)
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
