// Whole-level runs: the game scene set up from the saved position, the player driving the
// level's car from the keyboard, the follow camera chasing it.
#include "app/Autoplay.h"
#include "app/GameModules.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/levels/LevelProperties.h"
#include "tests/support/EngineTest.h"
#include "vehicles/car/CorvaneCarController.h"

using namespace engine;

namespace {

class DriveLevelTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override { cockpit::RegisterAllTypes(); }
    void InstallSubsystems(Engine& e) override {
        cockpit::ModuleOptions o;
        o.headless = true;
        ASSERT_TRUE(cockpit::InstallModules(e, o));
    }
    CorvaneCarController* LoadGame() {
        EXPECT_TRUE(SceneManager::LoadSceneNow(1));
        Step(3);
        auto* car = FindObjectOfType<CorvaneCarController>();
        EXPECT_NE(car, nullptr);
        return car;
    }
};

TEST_F(DriveLevelTest, TheCarDrivesUpTheRoadAndTheCameraFollows) {
    LogCapture log;
    CorvaneCarController* car = LoadGame();
    ASSERT_NE(car, nullptr);
    Transform* cam = Camera::main()->transform();
    Vector3 start = car->transform()->position();
    Simulate(1.0f); // settle on the wheels
    EXPECT_NEAR(car->transform()->position().z, start.z, 0.1f) << "a parked car does not creep";

    ScriptedInput::PressKey(KeyCode::W);
    Simulate(5.0f);
    Vector3 driven = car->transform()->position();
    EXPECT_GT(driven.z - start.z, 20.0f) << "five seconds of throttle cover some ground";
    EXPECT_NEAR(driven.x, start.x, 1.5f) << "it keeps to its lane without steering";
    EXPECT_LT(cam->position().z, driven.z) << "the camera chases from behind";
    EXPECT_LT(driven.z - cam->position().z, 15.0f) << "and keeps up";

    ScriptedInput::ReleaseKey(KeyCode::W);
    ScriptedInput::PressKey(KeyCode::S);
    Simulate(4.0f);
    ScriptedInput::ReleaseKey(KeyCode::S);
    Simulate(1.0f);
    EXPECT_LT(car->GetComponent<Rigidbody>()->velocity().magnitude(), 3.0f)
        << "the brakes bring it (nearly) to rest";
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(DriveLevelTest, TheAutoplayBotDrivesEachLevelToItsGoalAndStops) {
    // Level 1 is a straight road, level 2 turns off it, level 3 has cones in the lane.
    for (int position : {0, 1, 2}) {
        SCOPED_TRACE("position " + std::to_string(position));
        SaveData::Instance().Level = position;
        SaveSystem::SaveProgress();
        Restart();
        cockpit::InstallAutoplay(*engine);
        LogCapture log;
        CorvaneCarController* car = LoadGame();
        ASSERT_NE(car, nullptr);
        Vector3 goal = FindObjectOfType<LevelProperties>()->endPoint->position();
        Simulate(60.0f);
        EXPECT_TRUE(log.Contains("Autoplay: reached the goal"));
        Vector3 at = car->transform()->position();
        EXPECT_LT(Vector2(at.x - goal.x, at.z - goal.z).magnitude(), 25.0f);
        EXPECT_LT(car->GetComponent<Rigidbody>()->velocity().magnitude(), 1.0f) << "it stops at the goal";
    }
}

TEST_F(DriveLevelTest, ASavedPositionPastTheListStartsTheFirstLevel) {
    SaveData::Instance().Level = 7;
    SaveSystem::SaveProgress();
    Restart();
    ASSERT_NE(LoadGame(), nullptr);
    EXPECT_EQ(SaveData::Instance().Level, 0);
    EXPECT_NE(GameObject::Find("Level_1(Clone)"), nullptr);
}

} // namespace
