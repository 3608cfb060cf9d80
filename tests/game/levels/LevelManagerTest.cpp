// The level manager: the position chosen and wrapped at wake-up, the set-up of a template,
// progress, completion and the level-number offset, rewards, skip and unlock, and content
// errors, and managers missing from the scene. Templates are built in code and written to a
// temporary asset folder; the managers and controls the level manager calls are the game's
// own components, observed through their state.
#include "game/levels/LevelManager.h"
#include "game/GameTypes.h"
#include "game/levels/LevelProperties.h"

#include "game/analytics/GameProgressionEvents.h"
#include "game/cash/CashManager.h"
#include "game/cash/VehicleUnlockManager.h"
#include "game/events/EventsManager.h"
#include "game/onboarding/OnboardingManager.h"
#include "game/ui/UiManager.h"

#include "vehicles/cameras/CameraFollow.h"
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"
#include "vehicles/guidance/CarText.h"

#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"

#include "engine/audio/Audio.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Register.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/tween/Register.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>

using engine::GameObject;
using engine::LogCapture;
using engine::LogType;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

// ---- fixture ----

struct TemplatePose {
    Vector3 player{0, 0, 0};
    Quaternion playerRotation = Quaternion::identity();
    Vector3 camera{0, 3, -6};
    Vector3 end{0, 0, 100};
};

class LevelManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        assets = std::make_unique<testsupport::TempDir>();
        std::filesystem::create_directories(assets->path() + "/resources/Levels");
        EngineTest::SetUp();
        SaveData::Unload();
        EventsManager::ClearAll();
        for (int i = 1; i <= 20; ++i)
            WriteTemplate("Level_" + std::to_string(i));
        log = std::make_unique<LogCapture>();
        MakeManagers();
    }
    void TearDown() override {
        log.reset();
        EventsManager::ClearAll();
        EngineTest::TearDown();
        SaveData::Unload();
    }
    void Configure(engine::EngineConfig& config) override { config.assetRoots = {assets->path()}; }
    void InstallSubsystems(engine::Engine& e) override {
        engine::InstallInput(e, engine::InputBackend::Scripted);
        engine::InstallTweens(e);
    }
    void RegisterTypes() override {
        EngineTest::RegisterTypes();
        engine::RegisterSceneTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterInputTypes();
        engine::RegisterAudioTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        RegisterGameTypes();
    }

    /// The managers the level manager calls, awake in the scene: the game UI with its progress
    /// bar (-1..1, so that values past the goal show) and reward text, coins, vehicle unlocks
    /// (three vehicles), onboarding with one hint set per record, progression analytics.
    void MakeManagers() {
        GameObject* canvas = GameObject::Create("Canvas");
        GameObject* bar = GameObject::Create("Progress", canvas->transform());
        bar->AddComponent<engine::RectTransform>();
        slider = bar->AddComponent<engine::Slider>();
        slider->minValue = -1.0f;
        slider->maxValue = 1.0f;
        slider->SetValueWithoutNotify(kUnwritten);
        rewardText = GameObject::Create("Reward", canvas->transform())->AddComponent<engine::Text>();
        GameObject* uiObject = GameObject::CreateSuspended("UiManager");
        ui = uiObject->AddComponent<UiManager>();
        ui->progressSlider = Ref<engine::Slider>(slider);
        ui->levelRewardText = Ref<engine::Text>(rewardText);
        uiObject->Resume();
        cash = GameObject::Create("CashManager")->AddComponent<CashManager>();
        unlock = GameObject::Create("VehicleUnlockManager")->AddComponent<VehicleUnlockManager>();
        unlock->vehicleSprites.resize(3);
        onboarding = GameObject::Create("OnboardingManager")->AddComponent<OnboardingManager>();
        for (int i = 0; i < 20; ++i) {
            GameObject* hint = GameObject::Create("Hint_" + std::to_string(i), onboarding->transform());
            hint->SetActive(false);
            onboarding->tutorials.push_back(Tutorials{{Ref<GameObject>(hint)}});
        }
        progression = GameObject::Create("GameProgressionEvents")->AddComponent<GameProgressionEvents>();
        progression->Init();
    }
    /// Lets the reward counter finish (it starts 2.2 s after the completion and counts for 1 s).
    void ShowReward() { Simulate(3.4f); }
    /// Lets a payment's count-up (1.5 s) finish.
    void CountUp() { Simulate(1.6f); }
    /// The hint sets showing.
    std::vector<int> ShownHints() const {
        std::vector<int> shown;
        for (size_t i = 0; i < onboarding->tutorials.size(); ++i)
            if (onboarding->tutorials[i].objects[0]->activeSelf()) shown.push_back(int(i));
        return shown;
    }

    /// Writes resources/Levels/<name>.json: a root with LevelProperties, the vehicle, the
    /// start points and the goal (or, with properties false, a root without LevelProperties).
    void WriteTemplate(const std::string& name, TemplatePose pose = {}, bool properties = true) {
        GameObject* root = GameObject::CreateSuspended(name);
        GameObject* car = GameObject::Create("Car", root->transform());
        // The controller is switched off: these tests drive no physics, and a vehicle without
        // body and wheels would switch it off at its start anyway.
        car->AddComponent<CorvaneCarController>()->SetEnabled(false);
        auto* label = car->AddComponent<CarText>();
        GameObject* bubble = GameObject::Create("Bubble", car->transform());
        GameObject::Create("Label", bubble->transform())->AddComponent<engine::Text>();
        label->carText = Ref<Transform>(bubble->transform());
        GameObject* line = GameObject::Create("GuideLine", car->transform());
        line->SetActive(false);
        label->carTrail = Ref<GameObject>(line);
        GameObject* player = GameObject::Create("PlayerPos", root->transform());
        player->transform()->SetPositionAndRotation(pose.player, pose.playerRotation);
        GameObject* camera = GameObject::Create("CameraPos", root->transform());
        camera->transform()->SetPosition(pose.camera);
        GameObject* end = GameObject::Create("EndPoint", root->transform());
        end->transform()->SetPosition(pose.end);
        if (properties) {
            auto* p = root->AddComponent<LevelProperties>();
            p->carController = Ref<GameObject>(car);
            p->playerPos = Ref<Transform>(player->transform());
            p->cameraPos = Ref<Transform>(camera->transform());
            p->endPoint = Ref<Transform>(end->transform());
        }
        std::ofstream(assets->path() + "/resources/Levels/" + name + ".json") << engine::ObjectToJson(*root);
        GameObject::DestroyImmediate(root);
    }

    /// Saves the position and offset the next manager starts from.
    static void SaveProgress(int level, int cycle) {
        SaveData& d = SaveData::Instance();
        d.Level = level;
        d.LevelCycle = cycle;
        SaveSystem::SaveProgress();
    }

    /// A level manager with 20 records (reward 100 × (i + 1)), both orders mapping position i to
    /// Level_<i+1> and record i, a dashboard per position and the five controls. configure
    /// runs before it wakes.
    LevelManager* MakeManager(const std::function<void(LevelManager&)>& configure = {}) {
        GameObject* go = GameObject::CreateSuspended("LevelManager");
        auto control = [&](const char* n) { return Ref<GameObject>(GameObject::Create(n, go->transform())); };
        auto* lm = go->AddComponent<LevelManager>();
        lm->levelsPath = "Levels/";
        lm->steeringWheel = control("SteeringWheel");
        lm->gearShifter = control("GearShifter");
        lm->joystick = control("Joystick");
        lm->dashSteering = control("DashSteering");
        lm->dashJoystick = control("DashJoystick");
        GameObject* cam = GameObject::Create("FollowCamera", go->transform());
        follow = cam->AddComponent<CameraFollow>();
        follow->SetEnabled(false); // it would chase the vehicle; these tests check where it is put
        lm->cameraFollow = Ref<CameraFollow>(follow);
        wheel = go->AddComponent<Tirrel_UISteeringWheelController>();
        gear = go->AddComponent<GearController>();
        lm->steeringWheelController = Ref<Tirrel_UISteeringWheelController>(wheel);
        lm->gearController = Ref<GearController>(gear);
        for (int i = 0; i < 20; ++i) {
            Level level;
            level.reward = 100 * (i + 1);
            level.startText = "Start " + std::to_string(i);
            lm->levels.push_back(level);
            DashBoards dash;
            dash.dashboard = control(("Dash_" + std::to_string(i)).c_str());
            dash.steering =
                Ref<Transform>(GameObject::Create("Wheel", dash.dashboard->transform())->transform());
            dash.gearButton =
                Ref<Transform>(GameObject::Create("Lever", dash.dashboard->transform())->transform());
            dash.direction = SteeringDirection::YInverse;
            dash.gearDirection = SteeringDirection::ZAxis;
            dash.gearStartValue = float(i);
            dash.gearEndValue = -float(i);
            lm->dashBoards.push_back(dash);
        }
        lm->InitLevelsName();
        if (configure) configure(*lm);
        go->Resume();
        return lm;
    }

    static GameObject* Vehicle(LevelManager* lm) { return lm->levelProperties()->carController.get(); }
    /// The text in the vehicle's bubble.
    static std::string Label(LevelManager* lm) {
        return Vehicle(lm)
            ->GetComponent<CarText>()
            ->carText->GetChild(0)
            ->gameObject()
            ->GetComponent<engine::Text>()
            ->text;
    }
    /// The guide line that shows with a text.
    static bool LabelShown(LevelManager* lm) {
        return Vehicle(lm)->GetComponent<CarText>()->carTrail->activeSelf();
    }
    static CorvaneCarController* Car(LevelManager* lm) {
        return Vehicle(lm)->GetComponent<CorvaneCarController>();
    }
    static int ShownLevelNumber(LevelManager* lm) {
        return lm->currentLevel + SaveData::Instance().LevelCycle;
    }
    /// The saved values as a new run reads them from the file.
    static SaveData Reloaded() {
        SaveData::Unload();
        return SaveData(SaveData::Instance());
    }

    /// The progress bar's value before the level manager writes it.
    static constexpr float kUnwritten = 0.123f;

    std::unique_ptr<testsupport::TempDir> assets;
    /// Everything logged since the managers were made.
    std::unique_ptr<LogCapture> log;
    UiManager* ui = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* rewardText = nullptr;
    CashManager* cash = nullptr;
    VehicleUnlockManager* unlock = nullptr;
    OnboardingManager* onboarding = nullptr;
    GameProgressionEvents* progression = nullptr;
    CameraFollow* follow = nullptr;
    Tirrel_UISteeringWheelController* wheel = nullptr;
    GearController* gear = nullptr;
};

TEST_F(LevelManagerTest, ASavedPositionPastTheListStartsOverAtZero) {
    struct Case {
        const char* what;
        int saved;
        bool testing;
        int testLevel;
    };
    const Case cases[] = {
        {"saved 25 of 20", 25, false, 0},
        {"saved exactly 20", 20, false, 0},
        {"a test position past the list", 3, true, 30},
        {"a negative saved position", -2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveProgress(c.saved, 21);
        LevelManager* lm = MakeManager([&](LevelManager& m) {
            m.testing = c.testing;
            m.testLevel = c.testLevel;
        });
        EXPECT_EQ(lm->currentLevel, 0);
        EXPECT_EQ(SaveData::Instance().Level, 0);
        EXPECT_EQ(Reloaded().Level, 0); // saved to the file
        EXPECT_EQ(ShownLevelNumber(lm), 21);
        GameObject::DestroyImmediate(lm->gameObject());
    }
    // A position inside the list is kept, and testing plays its own position.
    SaveProgress(7, 1);
    EXPECT_EQ(MakeManager()->currentLevel, 7);
    EXPECT_EQ(MakeManager([](LevelManager& m) {
                  m.testing = true;
                  m.testLevel = 12;
              })->currentLevel,
              12);
    EXPECT_EQ(SaveData::Instance().Level, 7);
}

TEST_F(LevelManagerTest, SetUpPlacesTheTemplateVehicleCameraControlsAndDashboard) {
    TemplatePose pose;
    pose.player = {5, 0, 3};
    pose.playerRotation = Quaternion::Euler(0, 90, 0);
    pose.camera = {5, 3, -3};
    pose.end = {5, 0, 43};
    WriteTemplate("Level_3", pose);
    SaveProgress(2, 1);
    LevelManager* lm = MakeManager([](LevelManager& m) {
        m.levels[2].cameraOffset = {0, 2.5f, -4};
        m.levels[2].controllerType = Controller::Steering;
    });
    Step();

    EXPECT_EQ(lm->levelName, "Level_3");
    EXPECT_EQ(lm->index, 2);
    ASSERT_NE(lm->levelProperties(), nullptr);
    EXPECT_NE(GameObject::Find("Level_3(Clone)"), nullptr);
    Transform* car = Vehicle(lm)->transform();
    EXPECT_EQ(car->position(), Vector3(5, 0, 3));
    EXPECT_NEAR(Quaternion::Angle(car->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
    EXPECT_EQ(follow->transform()->position(), Vector3(5, 3, -3));
    EXPECT_EQ(follow->carTransform.get(), car);
    EXPECT_EQ(follow->_positionOffset, Vector3(0, 2.5f, -4));
    EXPECT_NEAR(lm->totalDistance, 40.0f, 1e-4f);
    EXPECT_EQ(lm->levels[2].playerObject.get(), Vehicle(lm));
    EXPECT_EQ(lm->levels[2].endPoint.get(), lm->levelProperties()->endPoint.get());
    EXPECT_EQ(lm->currentCarController.get(), Vehicle(lm)->GetComponent<CorvaneCarController>());

    // Steering controls, and only this position's dashboard, applied to the controls.
    EXPECT_TRUE(lm->steeringWheel->activeSelf());
    EXPECT_TRUE(lm->gearShifter->activeSelf());
    EXPECT_TRUE(lm->dashSteering->activeSelf());
    EXPECT_FALSE(lm->joystick->activeSelf());
    EXPECT_FALSE(lm->dashJoystick->activeSelf());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(lm->dashBoards[size_t(i)].dashboard->activeSelf(), i == 2) << i;
    EXPECT_EQ(wheel->steeringDirection, SteeringDirection::YInverse);
    EXPECT_EQ(wheel->_steeringWheel.get(), lm->dashBoards[2].steering.get());
    EXPECT_EQ(gear->gearDirection, SteeringDirection::ZAxis);
    EXPECT_EQ(gear->_shifter.get(), lm->dashBoards[2].gearButton.get());
    EXPECT_EQ(gear->startValue, 2.0f);
    EXPECT_EQ(gear->endValue, -2.0f);

    // A vehicle change picks another entry (the others hidden); the no-argument form shows and
    // applies the current position's entry again without hiding the one shown.
    lm->SetDashBoard(5);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(lm->dashBoards[size_t(i)].dashboard->activeSelf(), i == 5) << i;
    EXPECT_EQ(gear->startValue, 5.0f);
    lm->SetDashBoard();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(lm->dashBoards[size_t(i)].dashboard->activeSelf(), i == 2 || i == 5) << i;
    EXPECT_EQ(gear->startValue, 2.0f);
    EXPECT_EQ(wheel->_steeringWheel.get(), lm->dashBoards[2].steering.get());

    // The start is reported with the saved position + 1, and no tutorial was asked for.
    EXPECT_TRUE(log->Contains("Level_Start Level_3", LogType::Info));
    EXPECT_TRUE(ShownHints().empty());
    EXPECT_EQ(log->Count(LogType::Warning), 0) << "every manager is in the scene";
}

TEST_F(LevelManagerTest, TheProgressHandleShowsTheRecordsPictureAtItsOwnSize) {
    auto vehiclePicture = engine::Sprite::Create(engine::Texture::Filled(64, 32, engine::Color::white()));
    auto planePicture = engine::Sprite::Create(engine::Texture::Filled(20, 40, engine::Color::white()));
    for (bool vehicleIcon : {true, false}) {
        SCOPED_TRACE(vehicleIcon ? "vehicle icon" : "plane icon");
        GameObject* handle = GameObject::Create("Handle");
        auto* rect = handle->AddComponent<engine::RectTransform>();
        auto* image = handle->AddComponent<engine::Image>();
        LevelManager* lm = MakeManager([&](LevelManager& m) {
            m.levels[0].vehicleIcon = vehicleIcon;
            m.progressHandleImage = Ref<engine::Image>(image);
            m.vehicleHandle = vehiclePicture;
            m.planeHandle = planePicture;
        });
        Step();
        EXPECT_EQ(image->sprite, vehicleIcon ? vehiclePicture : planePicture);
        EXPECT_EQ(rect->rect().width, vehicleIcon ? 64.0f : 20.0f);
        EXPECT_EQ(rect->rect().height, vehicleIcon ? 32.0f : 40.0f);
        GameObject::DestroyImmediate(lm->gameObject());
        GameObject::DestroyImmediate(handle);
        EventsManager::ClearAll();
    }
}

TEST_F(LevelManagerTest, TheStartTextAppearsAfterOneSecondOfRealTime) {
    LevelManager* lm = MakeManager();
    Step();
    engine::Time::SetTimeScale(0.0f); // unscaled: the game being paused does not hold it back
    Simulate(0.9f);
    EXPECT_FALSE(LabelShown(lm));
    EXPECT_EQ(Label(lm), "");
    Simulate(0.2f);
    EXPECT_TRUE(LabelShown(lm));
    EXPECT_EQ(Label(lm), "Start 0");
}

TEST_F(LevelManagerTest, TheLevelTimerRunsInScaledTimeFromTheFirstPress) {
    // The level's duration, as completion reports it: nothing counts before the player first
    // presses (the menu is up), and a paused game does not count.
    Simulate(2.0f);
    EXPECT_EQ(ui->levelTimer, 0.0f);
    engine::ScriptedInput::PointerDown({100, 100});
    Step();
    engine::ScriptedInput::PointerUp({100, 100});
    Simulate(3.0f);
    EXPECT_NEAR(ui->levelTimer, 3.0f, 0.05f);
    engine::Time::SetTimeScale(0.0f);
    Simulate(1.0f);
    EXPECT_NEAR(ui->levelTimer, 3.0f, 0.05f);
}

TEST_F(LevelManagerTest, TheOrderMapsAPositionToAnotherTemplateAndRecord) {
    for (bool oldFlag : {false, true}) {
        SCOPED_TRACE(oldFlag ? "old order" : "new order");
        SaveProgress(0, 1);
        progression->oldLevelOrder = oldFlag;
        for (auto& hint : onboarding->tutorials)
            hint.objects[0]->SetActive(false);
        rewardText->text.clear();
        SaveData::Instance().Coins = 0;
        LevelManager* lm = MakeManager([](LevelManager& m) {
            m.newOrder[0] = LevelOrder("Level_7", 6);
            m.levels[6].controllerType = Controller::Joystick;
            m.levels[6].cameraOffset = {1, 2, 3};
            m.levels[6].startText = "Park the car";
            m.levels[6].tutorialLevel = true;
        });
        Step();
        if (!oldFlag) {
            EXPECT_EQ(lm->levelName, "Level_7");
            EXPECT_EQ(lm->index, 6);
            EXPECT_NE(GameObject::Find("Level_7(Clone)"), nullptr);
            EXPECT_TRUE(lm->joystick->activeSelf());
            EXPECT_TRUE(lm->dashJoystick->activeSelf());
            EXPECT_FALSE(lm->steeringWheel->activeSelf());
            EXPECT_EQ(follow->_positionOffset, Vector3(1, 2, 3));
            EXPECT_EQ(ShownHints(), std::vector<int>{6});
            Simulate(1.1f);
            EXPECT_EQ(Label(lm), "Park the car");
        } else {
            EXPECT_EQ(lm->levelName, "Level_1");
            EXPECT_EQ(lm->index, 0);
            EXPECT_TRUE(ShownHints().empty());
        }
        // The reward is that of the completed position's record (levels[0] = 100), not of
        // the record in use.
        EventsManager::RaiseOnLevelComplete();
        ShowReward();
        EXPECT_EQ(rewardText->text, "+100");
        lm->OnClickNext();
        CountUp();
        EXPECT_EQ(SaveData::Instance().Coins, 100.0f);
        GameObject::DestroyImmediate(lm->gameObject());
        for (GameObject* g : engine->activeScene().GetRootGameObjects())
            if (g->name().find("(Clone)") != std::string::npos) GameObject::DestroyImmediate(g);
        EventsManager::ClearAll();
    }
}

TEST_F(LevelManagerTest, CompletingPositionFourAdvancesSavesAndStopsTheVehicle) {
    SaveProgress(4, 1);
    LevelManager* lm = MakeManager();
    Step();
    ui->levelTimer = -11.6f;
    LogCapture log;
    EventsManager::RaiseOnLevelComplete();

    EXPECT_TRUE(log.Contains("4Level", LogType::Info));
    // Level number 5, and the timer's absolute value in whole seconds.
    EXPECT_TRUE(log.Contains("Level_Complete Level_5 Duration_12", LogType::Info));
    EXPECT_TRUE(lm->levelCompleted);
    EXPECT_EQ(lm->currentLevel, 5);
    EXPECT_EQ(SaveData::Instance().Level, 5);
    EXPECT_EQ(SaveData::Instance().LevelCycle, 1);
    // Stopped: brakes on, every control hidden, the label hidden.
    EXPECT_TRUE(Car(lm)->applyBrakes);
    for (auto* c :
         {&lm->steeringWheel, &lm->gearShifter, &lm->joystick, &lm->dashSteering, &lm->dashJoystick})
        EXPECT_FALSE((*c)->activeSelf());
    EXPECT_FALSE(LabelShown(lm));
    EXPECT_EQ(Reloaded().Level, 5);
    ShowReward();
    EXPECT_EQ(rewardText->text, "+500");
}

TEST_F(LevelManagerTest, CompletingOrSkippingTheLastPositionRaisesTheLevelNumberOffset) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skip" : "complete");
        SaveProgress(19, 1);
        rewardText->text.clear();
        LevelManager* lm = MakeManager();
        Step();
        EXPECT_EQ(ShownLevelNumber(lm), 20);
        LogCapture log;
        if (skip)
            lm->SkipLevel();
        else
            EventsManager::RaiseOnLevelComplete();

        SaveData saved = Reloaded();
        EXPECT_EQ(saved.LevelCycle, 21);
        EXPECT_EQ(saved.Level, 20);
        if (skip) {
            // No report, no reward, no completed flag.
            EXPECT_TRUE(rewardText->text.empty());
            EXPECT_FALSE(lm->levelCompleted);
            EXPECT_FALSE(log.Contains("Level"));
        } else {
            EXPECT_TRUE(log.Contains("Level_Complete Level_20 "));
            EXPECT_TRUE(log.Contains("19Level"));
            ShowReward();
            EXPECT_EQ(rewardText->text, "+2000");
        }
        // The next level (a fresh scene) wraps to position 0, shown as level 21.
        GameObject::DestroyImmediate(lm->gameObject());
        EventsManager::ClearAll();
        LevelManager* next = MakeManager();
        EXPECT_EQ(next->currentLevel, 0);
        EXPECT_EQ(ShownLevelNumber(next), 21);
        GameObject::DestroyImmediate(next->gameObject());
        EventsManager::ClearAll();
    }
}

TEST_F(LevelManagerTest, SkippingAnotherPositionOnlyAdvances) {
    SaveProgress(6, 21);
    LevelManager* lm = MakeManager();
    Step();
    lm->SkipLevel();
    SaveData saved = Reloaded();
    EXPECT_EQ(saved.Level, 7);
    EXPECT_EQ(saved.LevelCycle, 21);
}

TEST_F(LevelManagerTest, RewardsPayTheCompletedPositionsRecord) {
    SaveProgress(0, 1);
    LevelManager* lm = MakeManager();
    Step();
    // Before any completion there is no completed position: nothing is paid.
    LogCapture log;
    lm->OnClickNext();
    EXPECT_EQ(SaveData::Instance().Coins, 0.0f);
    EXPECT_TRUE(log.Contains("no reward", LogType::Error));

    EventsManager::RaiseOnLevelComplete(); // R = levels[0].reward = 100
    lm->OnClickNext();
    CountUp();
    EXPECT_EQ(SaveData::Instance().Coins, 100.0f);
    lm->OnClickDoubleReward();
    CountUp();
    EXPECT_EQ(SaveData::Instance().Coins, 300.0f);
    lm->OnClickMultiplier(3);
    CountUp();
    EXPECT_EQ(SaveData::Instance().Coins, 600.0f);
    EXPECT_EQ(Reloaded().Coins, 600.0f); // saved
}

TEST_F(LevelManagerTest, ProgressFollowsTheVehicleAndAVehicleChange) {
    LevelManager* lm = MakeManager(); // Level_1: start at the origin, goal at z = 100
    Step();
    Transform* car = Vehicle(lm)->transform();
    car->SetPosition({0, 0, 25});
    Step();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-5f); // 75 m of 100 m left
    // Far past the goal the straight-line distance grows again; the value is not clamped.
    car->SetPosition({0, 0, 250});
    Step();
    EXPECT_NEAR(slider->value(), -0.5f, 1e-5f);

    // A second vehicle takes over with its own goal; the distance at set-up still divides.
    GameObject* other = GameObject::Create("Crane");
    auto* otherCar = other->AddComponent<CorvaneCarController>();
    otherCar->SetEnabled(false);
    other->transform()->SetPosition({0, 0, 10});
    GameObject* goal = GameObject::Create("Drop");
    goal->transform()->SetPosition({0, 0, 40});
    lm->ChangeCar(otherCar, goal->transform());
    Step();
    EXPECT_NEAR(slider->value(), 0.7f, 1e-5f);

    // A missing goal pauses the update; so does a completed level.
    GameObject::DestroyImmediate(goal);
    slider->SetValueWithoutNotify(kUnwritten);
    other->transform()->SetPosition({0, 0, 20});
    Step(3);
    EXPECT_EQ(slider->value(), kUnwritten);
    EventsManager::RaiseOnLevelComplete();
    EXPECT_TRUE(otherCar->applyBrakes); // the current vehicle is the one stopped
    EXPECT_FALSE(Car(lm)->applyBrakes);
}

TEST_F(LevelManagerTest, AVehicleThatStartsOnItsGoalLeavesTheProgressBarAlone) {
    // No distance to cover at set-up: a fraction of it would be NaN or infinite.
    TemplatePose pose;
    pose.player = {3, 0, 8};
    pose.end = {3, 0, 8};
    WriteTemplate("Level_1", pose);
    LevelManager* lm = MakeManager();
    Step();
    EXPECT_EQ(lm->totalDistance, 0.0f);
    Vehicle(lm)->transform()->SetPosition({3, 0, 20});
    Step(3);
    EXPECT_EQ(slider->value(), kUnwritten);
}

TEST_F(LevelManagerTest, UnlockVehicleOnlyForAVehicleLevel) {
    SaveProgress(1, 1);
    LevelManager* lm = MakeManager([](LevelManager& m) { m.levels[1].vehicleLevel = true; });
    Step();
    lm->UnlockVehicle();
    EXPECT_EQ(Reloaded().CurrentVehicle, 1); // one more vehicle, saved
    lm->levels[1].vehicleLevel = false;
    lm->UnlockVehicle();
    EXPECT_EQ(SaveData::Instance().CurrentVehicle, 1);
    // With every vehicle of the unlock manager's list unlocked, nothing more changes.
    lm->levels[1].vehicleLevel = true;
    SaveData::Instance().CurrentVehicle = 3;
    lm->UnlockVehicle();
    EXPECT_EQ(SaveData::Instance().CurrentVehicle, 3);
}

TEST_F(LevelManagerTest, AManagerMissingFromTheSceneIsReportedOncePerSceneLoad) {
    // Without the game UI and progression analytics the level still runs: the new order is
    // used, and the progress bar, the reward display and the reports are skipped. Each missing
    // manager is named once, with its caller, however many frames and calls need it.
    GameObject::DestroyImmediate(ui->gameObject());
    GameObject::DestroyImmediate(progression->gameObject());
    LogCapture log;
    auto warnings = [&](std::string_view manager) {
        int n = 0;
        for (const engine::LogEntry& e : log.Entries())
            if (e.type == LogType::Warning &&
                e.message.find("LevelManager on 'LevelManager'") != std::string::npos &&
                e.message.find(manager) != std::string::npos)
                ++n;
        return n;
    };
    LevelManager* lm = MakeManager([](LevelManager& m) { m.oldOrder[0] = LevelOrder("Level_9", 8); });
    Step();
    EXPECT_EQ(lm->levelName, "Level_1"); // the new order's entry
    for (float z : {10.0f, 20.0f, 30.0f}) {
        Vehicle(lm)->transform()->SetPosition({0, 0, z});
        Step();
    }
    EXPECT_EQ(slider->value(), kUnwritten);
    EventsManager::RaiseOnLevelComplete();
    EXPECT_EQ(Reloaded().Level, 1); // completion still advances and saves
    lm->OnClickNext();              // the coin manager is there: the reward is paid
    CountUp();
    EXPECT_EQ(SaveData::Instance().Coins, 100.0f);
    EXPECT_EQ(warnings("UiManager"), 1);
    EXPECT_EQ(warnings("GameProgressionEvents"), 1);
    EXPECT_TRUE(log.Contains("new level order is used", LogType::Warning));
    EXPECT_EQ(log.Count(LogType::Warning), 2);

    // The next scene load makes a fresh level manager, which reports again.
    GameObject::DestroyImmediate(lm->gameObject());
    EventsManager::ClearAll();
    MakeManager();
    Step(3);
    EXPECT_EQ(warnings("GameProgressionEvents"), 2);
}

TEST_F(LevelManagerTest, ADisabledManagerNoLongerHearsCompletion) {
    SaveProgress(3, 1);
    LevelManager* lm = MakeManager();
    Step();
    // The game UI listens to completion too; only the level manager's callbacks go.
    const size_t completeBefore = EventsManager::OnLevelComplete.size();
    const size_t playBefore = EventsManager::OnPressPlay.size();
    lm->SetEnabled(false);
    EventsManager::RaiseOnLevelComplete();
    EXPECT_EQ(SaveData::Instance().Level, 3);
    EXPECT_EQ(EventsManager::OnLevelComplete.size(), completeBefore - 1);
    EXPECT_EQ(EventsManager::OnPressPlay.size(), playBefore - 1);
}

TEST_F(LevelManagerTest, TheFirstLiveManagerStaysRegistered) {
    LevelManager* first = MakeManager();
    LevelManager* second = MakeManager();
    EXPECT_EQ(LevelManager::Instance(), first);
    Step();
    // The second still runs its own set-up.
    EXPECT_NE(second->levelProperties(), nullptr);
    GameObject::DestroyImmediate(first->gameObject());
    EXPECT_EQ(LevelManager::Instance(), nullptr);
    LevelManager* third = MakeManager();
    EXPECT_EQ(LevelManager::Instance(), third);
}

TEST_F(LevelManagerTest, ContentErrorsAreReportedAndTheSceneKeepsRunning) {
    WriteTemplate("NoProps", {}, false);
    struct Case {
        const char* what;
        std::function<void(LevelManager&)> configure;
        const char* expected;
    };
    const Case cases[] = {
        {"a missing template", [](LevelManager& m) { m.newOrder[0].levelName = "Level_99"; },
         "Levels/Level_99"},
        {"no LevelProperties", [](LevelManager& m) { m.newOrder[0].levelName = "NoProps"; },
         "no LevelProperties"},
        {"an order shorter than the position", [](LevelManager& m) { m.newOrder.clear(); },
         "newOrder has no entry"},
        // The new order is in use, but the old one is read as well and must cover the position.
        {"the unused old order shorter than the position", [](LevelManager& m) { m.oldOrder.clear(); },
         "oldOrder has no entry"},
        {"a record index past the levels", [](LevelManager& m) { m.newOrder[0].index = 40; },
         "names level record 40"},
        {"a dashboard list too short", [](LevelManager& m) { m.dashBoards.clear(); }, "no dashboard entry 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        LevelManager* lm = MakeManager(c.configure);
        Step(3);
        EXPECT_TRUE(log.Contains(c.expected, LogType::Error));
        EventsManager::RaiseOnLevelComplete(); // completion still saves the position
        EXPECT_EQ(SaveData::Instance().Level, 1);
        GameObject::DestroyImmediate(lm->gameObject());
        SaveProgress(0, 1);
        EventsManager::ClearAll();
    }
}

TEST_F(LevelManagerTest, AMiswiredDesignerFieldIsALoadErrorWithTheFileAndPlace) {
    // The level manager's fields take the components they call; an object without one, or a
    // component of another type, is refused when the file loads, not ignored at run time.
    struct Case {
        const char* what;
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"an object without a CameraFollow", R"("cameraFollow": {"ref": 2})",
         "Miswired.json: /children/1/components/0/fields/cameraFollow: dangling reference: object "
         "\"Scene/Sun\" has no CameraFollow component"},
        {"another control",
         R"("gearController": {"ref": 3, "component": "Tirrel_UISteeringWheelController"})",
         "Miswired.json: /children/1/components/0/fields/gearController/component: this field takes a "
         "GearController, not a Tirrel_UISteeringWheelController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Resources::ClearCache();
        std::ofstream(assets->path() + "/resources/Miswired.json")
            << R"({"name": "Scene", "children": [{"id": 2, "name": "Sun", "components": [{"type": "Light"}]},
                  {"id": 3, "name": "LevelManager", "components": [{"type": "LevelManager", "fields": {)"
            << c.field << R"(}}, {"type": "Tirrel_UISteeringWheelController"}]}]})";
        LogCapture log;
        EXPECT_EQ(engine::Resources::Load("Miswired"), nullptr);
        std::string all;
        for (const engine::LogEntry& e : log.Entries())
            all += e.message + "\n";
        EXPECT_TRUE(log.Contains(c.expected, LogType::Error)) << all;
        EXPECT_EQ(LevelManager::Instance(), nullptr);
    }
}

TEST_F(LevelManagerTest, ChangeCameraGivesEachChosenCameraTheNextPriority) {
    GameObject* level = GameObject::Create("Level");
    auto* props = level->AddComponent<LevelProperties>();
    auto* a = GameObject::Create("CamA")->AddComponent<engine::VirtualCamera>();
    auto* b = GameObject::Create("CamB")->AddComponent<engine::VirtualCamera>();
    props->ChangeCamera(a);
    EXPECT_EQ(a->priority, 11);
    props->ChangeCamera(b);
    EXPECT_EQ(b->priority, 12);
    props->ChangeCamera(a); // chosen again: above the other once more
    EXPECT_EQ(a->priority, 13);
    LogCapture log;
    props->ChangeCamera(nullptr);
    EXPECT_EQ(props->cameraPriority, 13);
    EXPECT_TRUE(log.Contains("without a camera", LogType::Warning));
    // Scene events reach it by name, with the camera as the argument.
    const engine::MethodInfo* m = engine::TypeRegistry::Instance().Of(*props)->FindMethod("ChangeCamera");
    ASSERT_NE(m, nullptr);
    engine::MethodArg arg;
    arg.kind = engine::ArgKind::Object;
    arg.object = Ref<engine::Object>(b);
    m->call(props, arg);
    EXPECT_EQ(b->priority, 14);
}

TEST_F(LevelManagerTest, InitLevelsNameAppendsTwentyEntriesToBothOrders) {
    LevelManager* lm = MakeManager([](LevelManager& m) {
        m.oldOrder.clear();
        m.newOrder = {LevelOrder("Level_5", 4)};
    });
    lm->InitLevelsName();
    ASSERT_EQ(lm->oldOrder.size(), 20u);
    ASSERT_EQ(lm->newOrder.size(), 21u); // not cleared first
    EXPECT_EQ(lm->oldOrder[0].levelName, "Level_1");
    EXPECT_EQ(lm->oldOrder[19].levelName, "Level_20");
    EXPECT_EQ(lm->oldOrder[19].index, 19);
    EXPECT_EQ(lm->newOrder[1].levelName, "Level_1");
}

} // namespace
