// Whole-level runs: the game scene set up from the saved position, the player driving the
// level's car from the keyboard or the autoplay bot, the follow camera chasing it.
#include "app/Autoplay.h"
#include "app/GameModules.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelProperties.h"
#include "tests/support/GameTest.h"
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/dashboard/GearController.h"

using namespace engine;

namespace {

// Plays whole levels in the real game scene and judges them by the car's position, the cameras,
// the log and the save. Tests that need a certain level put its position in SaveData, save it,
// call Restart and only then load the scene, which sets up the level from that position. Where the
// bot plays, it is installed on the engine after Restart and before the load. Time passes only
// through Step and Simulate, so the limits in seconds are simulated time.
class DriveLevelTest : public testsupport::GameTest {
protected:
    // The three steps let the scene set its level up before the car is looked up. A missing car is
    // only recorded as a failure here, because gtest's ASSERT macros cannot be used in a function
    // that returns a value; callers therefore assert on the pointer before using it.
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
    // Taken before the car settles, so both the creep check and the distance driven count from
    // where the level placed it. Here z runs along the road and x across it.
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

    // The throttle is let go first, so W and S are never held together.
    ScriptedInput::ReleaseKey(KeyCode::W);
    ScriptedInput::PressKey(KeyCode::S);
    Simulate(4.0f);
    ScriptedInput::ReleaseKey(KeyCode::S);
    Simulate(1.0f);
    // The magnitude has no sign, so rolling backwards too fast fails as well.
    EXPECT_LT(car->GetComponent<Rigidbody>()->velocity().magnitude(), 3.0f)
        << "the brakes bring it (nearly) to rest";
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(DriveLevelTest, TheAutoplayBotCompletesEachLevelAndTheSaveHoldsTheNextPosition) {
    // The bot plays through the pointer only: the wheel's touch area, the gear button.
    // Level 1 is a straight park, level 2 a wall that needs reversing, level 3 an L-shaped
    // street with the goal off screen at the start.
    struct Case {
        int position;
        const char* level;
        // Compared for equality at the end: a bot that reverses on Level_1 or Level_3 fails just
        // as one that never does on Level_2.
        bool needsReverse;
    };
    for (Case c : {Case{0, "Level_1", false}, Case{1, "Level_2", true}, Case{2, "Level_3", false}}) {
        SCOPED_TRACE(c.level);
        SaveData::Instance().Level = c.position;
        SaveSystem::SaveProgress();
        Restart();
        cockpit::InstallAutoplay(*engine);
        // Created anew for each level, so a completion message or an error from an earlier pass
        // cannot count for this one.
        LogCapture log;
        CorvaneCarController* car = LoadGame();
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(car->useTouchControls) << "the shipped car plays from the cockpit";
        LevelManager* manager = LevelManager::Instance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->levelName, c.level);
        bool reversed = false;
        // Stops within a second of completion, while the car and manager read below still belong
        // to this level; the bot goes on to the next one by itself.
        for (int second = 0; second < 120 && !manager->levelCompleted; ++second) {
            Simulate(1.0f);
            // Read once per simulated second; once set, the flag stays set.
            if (manager->gearController && !manager->gearController->Forward()) reversed = true;
        }
        ASSERT_TRUE(manager->levelCompleted) << "not completed in two minutes";
        EXPECT_EQ(reversed, c.needsReverse);
        // The chase camera is behind the car (on the L-street it swings round at the corner).
        Vector3 behind = car->transform()->position() - Camera::main()->transform()->position();
        // The dot product measures the camera's distance behind along the car's own heading, so it
        // holds after a turn. A car at x 20 facing +x with the camera at x 12 gives 8, which
        // passes.
        EXPECT_GT(Vector3::Dot(car->transform()->forward(), behind), 5.0f);
        EXPECT_TRUE(log.Contains(std::string("Level complete: ") + c.level));
        // The progress is on disk: a fresh read of the save file holds the next position.
        SaveData::Instance().Level = -1;
        // The -1 set in memory cannot match, so only a value read from the file passes: 2 after
        // position 1.
        SaveSystem::LoadProgress();
        EXPECT_EQ(SaveData::Instance().Level, c.position + 1);
        EXPECT_EQ(log.Count(LogType::Error), 0);
    }
}

TEST_F(DriveLevelTest, AfterACompletionTheAutoplayBotStartsTheNextLevel) {
    SaveData::Instance().Level = 0;
    SaveSystem::SaveProgress();
    Restart();
    cockpit::InstallAutoplay(*engine);
    LogCapture log;
    ASSERT_NE(LoadGame(), nullptr);
    // Waits for the next level's object by name and keeps no car or manager pointer, since those
    // go with the old scene. Running out of the 90 seconds shows up in the last check.
    for (int second = 0; second < 90 && !GameObject::Find("Level_2(Clone)"); ++second)
        Simulate(1.0f);
    EXPECT_TRUE(log.Contains("Level complete: Level_1"));
    EXPECT_NE(GameObject::Find("Level_2(Clone)"), nullptr) << "the next start plays the next level";
}

TEST_F(DriveLevelTest, LevelTwoOpensWithAnOverviewThenHandsBackToTheChaseCamera) {
    SaveData::Instance().Level = 1;
    SaveSystem::SaveProgress();
    Restart();
    LogCapture log;
    CorvaneCarController* car = LoadGame();
    ASSERT_NE(car, nullptr);
    auto* brain = Camera::main()->GetComponent<CameraBrain>();
    ASSERT_NE(brain, nullptr);
    Simulate(1.0f);
    ASSERT_NE(brain->ActiveVirtualCamera(), nullptr) << "the overview camera drives the main camera";
    EXPECT_EQ(brain->ActiveVirtualCamera()->name(), "OverviewCam");
    EXPECT_GT(Camera::main()->transform()->position().y, 12.0f) << "high over the street";
    Simulate(4.0f);
    // Five seconds in, null means that no virtual camera drives the main camera any more.
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    Vector3 behind = car->transform()->position() - Camera::main()->transform()->position();
    EXPECT_GT(Vector3::Dot(car->transform()->forward(), behind), 5.0f) << "the chase camera again";
    EXPECT_LT(Camera::main()->transform()->position().y, 8.0f);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(DriveLevelTest, ASavedPositionPastTheListStartsTheFirstLevel) {
    SaveData::Instance().Level = 25; // more than the level records
    SaveSystem::SaveProgress();
    Restart();
    ASSERT_NE(LoadGame(), nullptr);
    // Loading the scene also puts the position in memory back to 0, so 25 does not linger.
    EXPECT_EQ(SaveData::Instance().Level, 0);
    EXPECT_NE(GameObject::Find("Level_1(Clone)"), nullptr);
}

} // namespace
