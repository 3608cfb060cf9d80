// LevelManager: runs one level of the game scene from start to finish. When it wakes it picks
// the position to play from the save data (wrapped to 0 past the last level) and subscribes
// to the game events. At its start step it places the level's template, vehicle and follow
// camera, shows the level's controls and dashboard and reports the start. Every frame it
// drives the progress bar. On level completion it advances and saves the position (growing
// the level-number offset after position 19), starts the reward display and stops the
// vehicle. It pays the reward chosen on the result screen and serves skip and unlock requests.
//
// The game scene is loaded afresh for every level, retry and skip, so each run of a level
// has a fresh manager; only the save data carries over.
#pragma once

#include "game/levels/Controller.h"
#include "game/levels/DashBoards.h"
#include "game/levels/Level.h"
#include "game/levels/LevelOrder.h"

#include "engine/core/MonoBehaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Sprite;
} // namespace engine

class CameraFollow;
class CorvaneCarController;
class GearController;
class LevelProperties;
class Tirrel_UISteeringWheelController;

class LevelManager : public engine::MonoBehaviour {
public:
    /// Number of positions in the level sequence; after the last one the level-number offset
    /// grows by this much.
    static constexpr int kSequenceLength = 20;
    /// The last position of the sequence.
    static constexpr int kLastPosition = kSequenceLength - 1;
    /// Coins count up over this many seconds when a reward is paid.
    static constexpr float kRewardCountUpSeconds = 1.5f;
    /// Delay before the start text appears on the vehicle (seconds of unscaled time).
    static constexpr float kStartTextDelay = 1.0f;

    /// The registered level manager: the first live one of the scene, or nullptr.
    static LevelManager* Instance() { return _instance.get(); }

    // Designer fields.

    /// The position being played (0-based); set when the manager wakes.
    int currentLevel = 0;
    /// Dashboard groups shown with the steering wheel or with the joystick.
    engine::Ref<engine::GameObject> dashSteering;
    engine::Ref<engine::GameObject> dashJoystick;
    /// The on-screen controls.
    engine::Ref<engine::GameObject> steeringWheel;
    engine::Ref<engine::GameObject> gearShifter;
    engine::Ref<engine::GameObject> joystick;
    /// The follow camera.
    engine::Ref<CameraFollow> cameraFollow;
    /// Not read.
    engine::Ref<engine::Transform> dashCamera;
    /// Resource folder prefix put before each order entry's levelName ("Levels/").
    std::string levelsPath;
    /// Parent of the instantiated template (the scene root when unset).
    engine::Ref<engine::Transform> levelsParent;
    /// The level records.
    std::vector<Level> levels;
    /// The on-screen steering wheel control: receives the dashboard's wheel settings.
    engine::Ref<Tirrel_UISteeringWheelController> steeringWheelController;
    /// The gear lever control: receives the dashboard's lever settings.
    engine::Ref<GearController> gearController;
    /// Dashboards by position.
    std::vector<DashBoards> dashBoards;
    /// Handle of the progress bar; shows vehicleHandle or planeHandle (the record's
    /// vehicleIcon), sized to the picture.
    engine::Ref<engine::Image> progressHandleImage;
    std::shared_ptr<engine::Sprite> vehicleHandle;
    std::shared_ptr<engine::Sprite> planeHandle;
    /// While testing is on, position testLevel is played instead of the saved one.
    bool testing = false;
    int testLevel = 0;
    /// The two position-to-template orders; progression analytics chooses which one is used.
    std::vector<LevelOrder> oldOrder;
    std::vector<LevelOrder> newOrder;

    // Run-time state.

    /// The player's car controller.
    engine::Ref<CorvaneCarController> currentCarController;
    /// Straight-line distance from the vehicle to the goal at set-up (metres).
    float totalDistance = 0.0f;
    bool levelCompleted = false;
    /// The template loaded for this position and the record index chosen through the order.
    std::string levelName;
    int index = 0;

    /// Steering shows the wheel, the lever and the steering dashboard group and hides the
    /// joystick and its group; Joystick does the reverse.
    void SetController(Controller type);
    /// Hides every dashboard, then shows and applies the dashboard of that entry.
    void SetDashBoard(int entry);
    /// Shows and applies the dashboard of the current position, without hiding the others.
    void SetDashBoard();
    /// Stops the vehicle (applyBrakes) and hides the five control objects.
    void DeactiveController();
    /// From now on car is the player's vehicle and endPoint the goal of the record in use.
    void ChangeCar(CorvaneCarController* car, engine::Transform* endPoint);
    /// Skips the current level: the position advances and is saved, with no reward.
    void SkipLevel();
    /// Unlocks the next vehicle when the record in use is a vehicle level.
    void UnlockVehicle();
    /// Pays the completed position's reward (R), 2 × R, or mul × R.
    void OnClickNext();
    void OnClickDoubleReward();
    void OnClickMultiplier(int mul);
    /// Authoring aid: appends Level_1..Level_20 (indices 0..19) to both orders.
    void InitLevelsName();
    /// Level completion, run when EventsManager::OnLevelComplete is raised.
    void LevelComplete();

    /// The record in use (levels[index]), or nullptr when index is out of range.
    Level* CurrentRecord();
    /// The instantiated template's properties (after set-up), or nullptr.
    LevelProperties* levelProperties() const { return _properties.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    /// The empty play handler (subscribed to OnPressPlay).
    void OnPressPlay() {}
    bool SetUpLevel();
    void ApplyDashBoard(const DashBoards& entry);
    /// The reward of the completed position (levels[currentLevel - 1]); false when there is
    /// none to pay (no level completed yet).
    bool CompletedReward(int& reward) const;
    void PayReward(float amount);
    /// Advances the position past a completed or skipped level and saves it.
    void AdvancePosition();
    engine::GameObject* CurrentVehicleObject() const;
    void ToggleCarText(engine::GameObject* vehicle, const std::string& text);
    engine::Routine ShowStartText(engine::Ref<engine::GameObject> vehicle, std::string text);

    engine::Ref<LevelProperties> _properties;
    static inline engine::Ref<LevelManager> _instance;
};
