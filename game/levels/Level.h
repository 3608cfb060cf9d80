// Level: the designer record of one level template: controls, reward, start text, camera
// offset, plus the run-time links to the placed template's vehicle and goal.
#pragma once

#include "game/levels/Controller.h"

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

struct Level {
    /// Completing this level unlocks the next vehicle (LevelManager::UnlockVehicle).
    bool vehicleLevel = false;
    /// Show the onboarding hint set numbered as this record's index at set-up.
    bool tutorialLevel = false;
    /// The progress bar's handle shows the vehicle picture (true) or the plane picture.
    bool vehicleIcon = false;
    /// Controls shown at set-up.
    Controller controllerType = Controller::Steering;
    /// Coins paid for a level completed at this record's position.
    int reward = 0;
    /// A hard level: the gameplay panel shows the hard-level banner when Play is pressed.
    bool hardLevel = false;
    /// Text shown on the vehicle's label 1 s after set-up.
    std::string startText;
    /// Position offset given to the follow camera (metres).
    engine::Vector3 cameraOffset;
    /// Run-time: the placed template's player vehicle.
    engine::Ref<engine::GameObject> playerObject;
    /// Not read by the level flow (the template's own points serve).
    engine::Ref<engine::Transform> cameraPos;
    engine::Ref<engine::Transform> playerPos;
    /// Run-time: the level's goal point, set at set-up and by a vehicle change.
    engine::Ref<engine::Transform> endPoint;
};
