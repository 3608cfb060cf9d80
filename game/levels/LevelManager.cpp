/*
 * Takes one level of the game scene from choosing its position to paying its reward. Two numbers
 * steer it: currentLevel is the position in the sequence, and index is the level record that the
 * chosen order list maps that position to. Awake settles the position, Start runs SetUpLevel,
 * which fills index, the goal and the vehicle, and Update turns the remaining distance into
 * progress. Completion arrives through an event and moves currentLevel on by one while index stays
 * on the level just played. Code that runs after completion therefore reads the reward at
 * currentLevel - 1 but still finds the played record through index.
 */
#include "game/levels/LevelManager.h"

#include "game/analytics/GameProgressionEvents.h"
#include "game/cash/CashManager.h"
#include "game/cash/VehicleUnlockManager.h"
#include "game/events/EventsManager.h"
#include "game/levels/LevelProperties.h"
#include "game/onboarding/OnboardingManager.h"
#include "game/ui/UiManager.h"

#include "vehicles/cameras/CameraFollow.h"
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"
#include "vehicles/guidance/CarText.h"

#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "core/singletons/MissingManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

using engine::Debug;
using engine::GameObject;
using engine::Transform;
using Quellin::Core::Singletons::LiveManager;

namespace {

// What the level flow does without these managers (each reported once per scene load).
constexpr const char* kWithoutUi = "the progress bar and the reward display are skipped, and a level's "
                                   "duration counts as 0";
constexpr const char* kWithoutProgression = "the new level order is used, and level starts and "
                                            "completions are not reported";

// An unset reference is skipped, so a scene may leave out some of the controls or dashboards.
void SetActive(const engine::Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

// ---- wake-up ----

void LevelManager::Awake() {
    // A manager of an earlier scene that has been destroyed counts as none.
    if (!_instance) _instance = engine::Ref<LevelManager>(this);

    SaveData& save = SaveData::Instance();
    currentLevel = testing ? testLevel : save.Level;
    // A position past the list (or a negative one, which no list covers) starts over at 0.
    // The order lists bound the sequence too: a position they do not cover has no level
    // to set up, so it also starts over rather than leaving the game without a level.
    const int positions = int(std::min({levels.size(), oldOrder.size(), newOrder.size()}));
    // Finishing position 19 saves 20. With 20 entries in each list, 20 >= 20 holds and play
    // resumes at 0. If a list is empty, positions is 0 and currentLevel still ends up as 0, so
    // SetUpLevel has to check coverage again.
    if (currentLevel >= positions || currentLevel < 0) {
        currentLevel = 0;
        save.Level = 0;
        SaveSystem::SaveProgress();
    }

    // The events are static and outlive the scene, so each handler added here needs a matching
    // removal in OnDisable, built from the same object and method.
    EventsManager::OnLevelComplete += {this, &LevelManager::LevelComplete};
    EventsManager::OnPressPlay += {this, &LevelManager::OnPressPlay};
}

void LevelManager::OnDisable() {
    EventsManager::OnLevelComplete -= {this, &LevelManager::LevelComplete};
    EventsManager::OnPressPlay -= {this, &LevelManager::OnPressPlay};
    // Never added; removing it changes nothing.
    EventsManager::OnPressNext -= {this, &LevelManager::OnClickNext};
}

// ---- set-up ----

void LevelManager::Start() {
    SetUpLevel();
}

// Returns false at the first thing it can't do without, after logging it, and undoes nothing. For
// example, a template that names no carController stays instantiated and active, but
// currentCarController is not assigned. Start ignores the result.
bool LevelManager::SetUpLevel() {
    const std::string who = "LevelManager '" + name() + "'";
    auto* progression = LiveManager(GameProgressionEvents::Instance(), *this, kWithoutProgression);
    // Without a live progression manager this is false, so the new order is used.
    const bool old = progression && progression->oldLevelOrder;
    const std::vector<LevelOrder>& order = old ? oldOrder : newOrder;
    const char* orderName = old ? "oldOrder" : "newOrder";
    // The old order's entry is read whichever order is in use, so both must cover the position.
    auto covers = [&](const std::vector<LevelOrder>& list, const char* listName) {
        if (currentLevel >= 0 && currentLevel < int(list.size())) return true;
        Debug::LogError(who + ": " + listName + " has no entry for position " + std::to_string(currentLevel) +
                        " (it holds " + std::to_string(list.size()) + "); the level is not set up");
        return false;
    };
    // Must pass before the order is indexed below. An empty list reaches this point with position
    // 0, and the test 0 < 0 stops it. The first list that fails ends the check, so one error is
    // logged.
    if (!covers(oldOrder, "oldOrder") || !covers(order, orderName)) return false;
    levelName = order[size_t(currentLevel)].levelName;
    index = order[size_t(currentLevel)].index;
    // CurrentRecord reads index, so it has to follow the assignment above. The index is designer
    // data and can lie outside levels even when the position is covered.
    Level* record = CurrentRecord();
    if (!record) {
        Debug::LogError(who + ": " + orderName + "[" + std::to_string(currentLevel) +
                        "] names level record " + std::to_string(index) + ", but levels holds " +
                        std::to_string(levels.size()) + "; the level is not set up");
        return false;
    }

    if (record->tutorialLevel)
        if (auto* onboarding = LiveManager(OnboardingManager::Instance(), *this))
            onboarding->ActiveTutorial(index);

    // The two parts are joined as they are, so the prefix must bring its own slash: "Levels/" and
    // "Level_3" give "Levels/Level_3".
    const std::string path = levelsPath + levelName;
    auto tmpl = engine::Resources::Load(path);
    if (!tmpl) {
        Debug::LogError(who + ": level template '" + path + "' for position " + std::to_string(currentLevel) +
                        " cannot be loaded; the level is not set up");
        return false;
    }
    GameObject* root = engine::Instantiate(tmpl, levelsParent.get());
    LevelProperties* props = root ? root->GetComponent<LevelProperties>() : nullptr;
    if (!props) {
        Debug::LogError(who + ": level template '" + path +
                        "' has no LevelProperties on its root; the level is not set up");
        return false;
    }
    _properties = engine::Ref<LevelProperties>(props);
    root->SetActive(true);

    // The native size comes from the picture, so the sprite is assigned before the handle is
    // resized.
    if (progressHandleImage) {
        progressHandleImage->sprite = record->vehicleIcon ? vehicleHandle : planeHandle;
        progressHandleImage->SetNativeSize();
    }

    // record points into levels, so these links stay there after set-up: Update finds the goal
    // through them, and CurrentVehicleObject its fallback vehicle.
    record->endPoint = props->endPoint;
    record->playerObject = props->carController;
    GameObject* vehicle = props->carController.get();
    if (!vehicle) {
        Debug::LogError(who + ": level template '" + path +
                        "' names no carController; the level is not set up");
        return false;
    }

    // The vehicle is moved before totalDistance is measured below; otherwise the distance would
    // start from where the template happened to hold it.
    if (props->playerPos)
        vehicle->transform()->SetPositionAndRotation(props->playerPos->position(),
                                                     props->playerPos->rotation());
    if (cameraFollow && props->cameraPos)
        cameraFollow->transform()->SetPositionAndRotation(props->cameraPos->position(),
                                                          props->cameraPos->rotation());
    if (cameraFollow) {
        cameraFollow->carTransform = vehicle->transform();
        cameraFollow->_positionOffset = record->cameraOffset;
    }

    totalDistance = record->endPoint ? engine::Vector3::Distance(vehicle->transform()->position(),
                                                                 record->endPoint->position())
                                     : 0.0f;

    // Empty when the vehicle lacks this component. Update then leaves the progress bar alone, and
    // CurrentVehicleObject falls back to the record's playerObject.
    currentCarController = vehicle->GetComponent<CorvaneCarController>();

    StartCoroutine(ShowStartText(engine::Ref<GameObject>(vehicle), record->startText));

    SetController(record->controllerType);
    // Dashboards go by position, while the controls come from the record. If position 3 maps to
    // record 7, the level uses dashBoards[3] with the controller type of levels[7].
    SetDashBoard(currentLevel);

    // The number is one-based: saved position 0 is reported as level 1. LevelCycle is not added
    // here.
    if (progression) progression->LevelStartEvent(SaveData::Instance().Level + 1);
    return true;
}

// The parameters are taken by value because the coroutine runs on after SetUpLevel has returned.
// The vehicle may be destroyed during the wait, so the reference is tested again afterwards.
engine::Routine LevelManager::ShowStartText(engine::Ref<GameObject> vehicle, std::string text) {
    co_await engine::WaitForSecondsRealtime{kStartTextDelay};
    if (vehicle) ToggleCarText(vehicle.get(), text);
}

void LevelManager::ToggleCarText(GameObject* vehicle, const std::string& text) {
    if (auto* label = vehicle ? vehicle->GetComponent<CarText>() : nullptr) label->ToggleCarText(text);
}

// ---- controls and dashboards ----

void LevelManager::SetController(Controller type) {
    const bool steering = type == Controller::Steering;
    SetActive(steeringWheel, steering);
    SetActive(gearShifter, steering);
    SetActive(dashSteering, steering);
    SetActive(joystick, !steering);
    SetActive(dashJoystick, !steering);
}

// Hiding comes before the range check, so an entry out of range leaves no dashboard showing.
void LevelManager::SetDashBoard(int entry) {
    for (const DashBoards& d : dashBoards)
        SetActive(d.dashboard, false);
    if (entry < 0 || entry >= int(dashBoards.size())) {
        Debug::LogError("LevelManager '" + name() + "': no dashboard entry " + std::to_string(entry) +
                        " (dashBoards holds " + std::to_string(dashBoards.size()) + ")");
        return;
    }
    SetActive(dashBoards[size_t(entry)].dashboard, true);
    ApplyDashBoard(dashBoards[size_t(entry)]);
}

// Unlike the overload with an entry, a position out of range leaves the dashboards as they were.
void LevelManager::SetDashBoard() {
    if (currentLevel < 0 || currentLevel >= int(dashBoards.size())) {
        Debug::LogError("LevelManager '" + name() + "': no dashboard entry " + std::to_string(currentLevel) +
                        " (dashBoards holds " + std::to_string(dashBoards.size()) + ")");
        return;
    }
    SetActive(dashBoards[size_t(currentLevel)].dashboard, true);
    ApplyDashBoard(dashBoards[size_t(currentLevel)]);
}

void LevelManager::ApplyDashBoard(const DashBoards& entry) {
    // Through the controls' own setters, so that the wheel's touch area moves over the new
    // wheel model at once.
    if (steeringWheelController)
        steeringWheelController->SetDashboardWheel(entry.direction, entry.steering.get());
    if (gearController)
        gearController->SetDashboardLever(entry.gearDirection, entry.gearButton.get(), entry.gearStartValue,
                                          entry.gearEndValue);
}

// Calling SetController afterwards would show the controls again but would not release the brakes.
void LevelManager::DeactiveController() {
    if (currentCarController) currentCarController->applyBrakes = true;
    SetActive(steeringWheel, false);
    SetActive(gearShifter, false);
    SetActive(joystick, false);
    SetActive(dashSteering, false);
    SetActive(dashJoystick, false);
}

// totalDistance keeps its set-up value, so progress after a change is still measured against the
// original distance. The record's playerObject is also left as it was.
void LevelManager::ChangeCar(CorvaneCarController* car, Transform* endPoint) {
    currentCarController = car;
    if (Level* record = CurrentRecord()) record->endPoint = engine::Ref<Transform>(endPoint);
}

// ---- progress ----

void LevelManager::Update() {
    // Once the level is completed the bar keeps its last value.
    if (levelCompleted || !currentCarController) return;
    Level* record = CurrentRecord();
    if (!record || !record->endPoint) return;
    // A vehicle that starts on its goal has no distance to cover: no meaningful fraction.
    if (totalDistance <= 0.0f) return;
    auto* ui = LiveManager(UiManager::Instance(), *this, kWithoutUi);
    if (!ui) return;
    float distance = engine::Vector3::Distance(currentCarController->transform()->position(),
                                               record->endPoint->position());
    // With 200 m at set-up and 50 m left, this gives 1 - 50/200 = 0.75. Driving away to 250 m
    // gives -0.25, so the value can fall below 0.
    ui->SetProgress(1.0f - distance / totalDistance);
}

// ---- completion, rewards, skip, unlock ----

void LevelManager::AdvancePosition() {
    SaveData& save = SaveData::Instance();
    // The position is not wrapped here: 19 becomes 20, and the next manager's Awake turns that
    // into 0. Leaving it unwrapped lets CompletedReward find the finished position by subtracting
    // one.
    currentLevel += 1;
    save.Level = currentLevel;
    SaveSystem::SaveProgress();
}

// Expects one call per run, since each call advances and saves the position. The order matters:
// analytics needs the position before it advances, and the reward lookup needs it after.
void LevelManager::LevelComplete() {
    SaveData& save = SaveData::Instance();
    if (currentLevel == kLastPosition) {
        save.LevelCycle += kSequenceLength;
        SaveSystem::SaveProgress();
    }
    auto* ui = LiveManager(UiManager::Instance(), *this, kWithoutUi);
    // Sent before AdvancePosition so that it names the finished level: position 4 is reported as
    // 5. The absolute value keeps the duration positive if the timer runs below zero.
    if (auto* progression = LiveManager(GameProgressionEvents::Instance(), *this, kWithoutProgression))
        progression->LevelCompleteEvent(save.Level + 1, ui ? std::fabs(ui->levelTimer) : 0.0f);
    Debug::Log(std::to_string(save.Level) + "Level");

    levelCompleted = true;
    AdvancePosition();
    Debug::Log("Level complete: " + levelName + " (position " + std::to_string(currentLevel - 1) +
               "); the next start is position " + std::to_string(save.Level));

    ToggleCarText(CurrentVehicleObject(), "");
    int reward = 0;
    // This only starts the display; the coins are paid by the OnClick handlers.
    if (ui && CompletedReward(reward)) ui->UpdateLevelReward(reward);
    DeactiveController();
}

// Meaningful only after AdvancePosition has run. Completing position 4 leaves currentLevel at 5,
// so levels[4] is read, by position and not through index. At position 0 with nothing completed,
// the result is -1 and the call fails, leaving reward untouched.
bool LevelManager::CompletedReward(int& reward) const {
    const int completed = currentLevel - 1;
    if (completed < 0 || completed >= int(levels.size())) {
        Debug::LogError("LevelManager '" + name() + "': no level record for the completed position " +
                        std::to_string(completed) + "; no reward");
        return false;
    }
    reward = levels[size_t(completed)].reward;
    return true;
}

void LevelManager::PayReward(float amount) {
    if (auto* cash = LiveManager(CashManager::Instance(), *this))
        cash->AddCash(true, amount, kRewardCountUpSeconds);
}

void LevelManager::OnClickNext() {
    int reward = 0;
    if (CompletedReward(reward)) PayReward(float(reward));
}

void LevelManager::OnClickDoubleReward() {
    int reward = 0;
    if (CompletedReward(reward)) PayReward(2.0f * float(reward));
}

// A multiplier of 3 on a reward of 50 pays 150.
void LevelManager::OnClickMultiplier(int mul) {
    int reward = 0;
    if (CompletedReward(reward)) PayReward(float(mul) * float(reward));
}

// LevelCycle is raised first so that the save inside AdvancePosition stores both values together.
void LevelManager::SkipLevel() {
    if (currentLevel == kLastPosition) SaveData::Instance().LevelCycle += kSequenceLength;
    AdvancePosition();
}

// index does not move when the position advances, so after completion this still tests the level
// just played.
void LevelManager::UnlockVehicle() {
    Level* record = CurrentRecord();
    if (!record || !record->vehicleLevel) return;
    if (auto* unlock = LiveManager(VehicleUnlockManager::Instance(), *this)) unlock->UnlockVehicle();
}

// Neither list is cleared first. A second call would leave 40 entries in each, with positions 20
// to 39 repeating the first 20.
void LevelManager::InitLevelsName() {
    for (int i = 1; i <= kSequenceLength; ++i) {
        oldOrder.emplace_back("Level_" + std::to_string(i), i - 1);
        newOrder.emplace_back("Level_" + std::to_string(i), i - 1);
    }
}

// ---- helpers ----

Level* LevelManager::CurrentRecord() {
    // The pointer leads into the levels vector, so it must not be kept across a change to that
    // vector's size.
    return index >= 0 && index < int(levels.size()) ? &levels[size_t(index)] : nullptr;
}

// The range test is repeated here because CurrentRecord is not const and can't be called from a
// const method.
GameObject* LevelManager::CurrentVehicleObject() const {
    if (currentCarController) return currentCarController->gameObject();
    if (index >= 0 && index < int(levels.size())) return levels[size_t(index)].playerObject.get();
    return nullptr;
}
