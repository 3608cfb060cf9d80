// The truck levels played headless by the autoplay bot through the pointer only: the crane
// lifts the wreck and sets it down at the service station, the fire truck puts out every
// fire, the tow truck takes the broken-down car to the garage.
#include "app/Autoplay.h"
#include "app/GameModules.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/levels/LevelManager.h"
#include "tests/support/GameTest.h"
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/crane/CraneController.h"
#include "vehicles/tow/TowHookController.h"
#include "world/fire/Fire.h"
#include "world/fire/FireManager.h"
#include "world/objectives/WreckedVehicle.h"

#include <cmath>
#include <functional>

using namespace engine;

namespace {

/// The crane truck's and the wreck's sizes (metres, from their models).
constexpr float kTruckHalfWidth = 1.12f;
constexpr float kTruckHalfLength = 3.29f;
constexpr float kWreckReach = 2.36f;

class TruckLevelTest : public testsupport::GameTest {
protected:
    /// Starts the game at position with the bot playing; the level manager, or nullptr.
    LevelManager* Play(int position) {
        SaveData::Instance().Level = position;
        SaveSystem::SaveProgress();
        Restart();
        cockpit::InstallAutoplay(*engine);
        EXPECT_TRUE(SceneManager::LoadSceneNow(1));
        Step(3);
        return LevelManager::Instance();
    }
    /// After a completion the bot takes the reward and the next level starts in a fresh scene.
    bool NextLevelStarts(const LevelManager& manager) {
        const int instance = manager.GetInstanceID();
        for (int frame = 0; frame < 30 * 60; ++frame) {
            Step();
            LevelManager* now = LevelManager::Instance();
            if (now && now->GetInstanceID() != instance) return true;
        }
        return false;
    }
    /// Runs until the level completes or seconds pass, calling watch every frame.
    bool RunUntilComplete(LevelManager& manager, float seconds, const std::function<void()>& watch = {}) {
        for (int frame = 0; frame < int(seconds * 60.0f) && !manager.levelCompleted; ++frame) {
            Step();
            if (watch) watch();
        }
        return manager.levelCompleted;
    }
};

TEST_F(TruckLevelTest, TheBotLiftsTheWreckAndSetsItDownAtTheServiceStation) {
    LogCapture log;
    Audio::ClearPlayLog();
    LevelManager* manager = Play(6);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->levelName, "Level_5");
    auto* crane = FindObjectOfType<CraneController>();
    auto* wreck = FindObjectOfType<WreckedVehicle>();
    ASSERT_NE(crane, nullptr);
    ASSERT_NE(wreck, nullptr);
    Ref<WreckedVehicle> carried(wreck);
    bool lifted = false;
    float lowest = 100.0f;
    int insideTruck = 0;
    ASSERT_TRUE(RunUntilComplete(*manager, 150.0f, [&] {
        if (!carried || !crane->jawVehiclePos) return;
        if (carried->transform()->parent() != crane->jawVehiclePos.get()) return;
        // Carried until it is set down (and gets its rigid body back).
        if (carried->GetComponent<Rigidbody>()) return;
        lifted = true;
        // The wreck's wheels touch the ground at its origin.
        lowest = std::min(lowest, carried->transform()->position().y);
        // Clear of the truck: the wreck's reach (half its length) beyond the truck's half
        // width or half length.
        Vector3 local = crane->transform()->InverseTransformPoint(carried->transform()->position());
        bool clear = std::fabs(local.x) > kTruckHalfWidth + kWreckReach ||
                     std::fabs(local.z) > kTruckHalfLength + kWreckReach;
        if (!clear) ++insideTruck;
    })) << "not completed in 150 s";
    EXPECT_TRUE(lifted) << "the wreck rode on the jaw";
    bool motorRan = false;
    for (const auto& r : Audio::playLog())
        motorRan = motorRan || r.clip == "CraneMotor";
    EXPECT_TRUE(motorRan) << "the crane's motor hums while the bot works the arm";
    EXPECT_GT(lowest, -0.02f) << "the carried wreck stays above the ground";
    EXPECT_EQ(insideTruck, 0) << "frames the carried wreck could reach into the truck";
    // Set down, it stands on the ground at the service station.
    ASSERT_TRUE(carried);
    Simulate(2.0f);
    Vector3 at = carried->transform()->position();
    EXPECT_NEAR(at.y, 0.1f, 0.25f) << "the wreck lies on the ground";
    EXPECT_LT(Vector2(at.x - 7.5f, at.z - 103.0f).magnitude(), 3.5f) << "inside the service station";
    EXPECT_TRUE(NextLevelStarts(*manager));
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(TruckLevelTest, TheBotTurnsTheCannonOnEveryFireAndTheLastOneCompletesTheLevel) {
    LogCapture log;
    LevelManager* manager = Play(4);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->levelName, "Level_7");
    auto* fires = FindObjectOfType<FireManager>();
    ASSERT_NE(fires, nullptr);
    ASSERT_EQ(fires->fires.size(), 3u);
    auto* crackle = fires->GetComponent<AudioSource>();
    ASSERT_NE(crackle, nullptr);
    Step(2);
    EXPECT_TRUE(crackle->isPlaying()) << "the fires crackle";
    ASSERT_TRUE(RunUntilComplete(*manager, 120.0f)) << "not completed in 120 s";
    EXPECT_FALSE(crackle->isPlaying()) << "silent once the last fire is out";
    for (auto& fire : fires->fires) {
        ASSERT_TRUE(fire);
        EXPECT_TRUE(fire->fireDecreased);
    }
    // The water keeps striking the last fire; nothing counts twice.
    Simulate(2.0f);
    EXPECT_EQ(fires->currentFireCount, 3);
    EXPECT_TRUE(NextLevelStarts(*manager)) << "the finger left the joystick for Next";
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(TruckLevelTest, TheBotHooksTheBrokenDownCarAndTowsItToTheGarage) {
    LogCapture log;
    LevelManager* manager = Play(8);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->levelName, "Level_9");
    auto* hook = FindObjectOfType<TowHookController>();
    ASSERT_NE(hook, nullptr);
    GameObject* car = GameObject::FindWithTag(TowHookController::kVehicleTag);
    ASSERT_NE(car, nullptr);
    Vector3 start = car->transform()->position();
    ASSERT_TRUE(RunUntilComplete(*manager, 150.0f)) << "not completed in 150 s";
    EXPECT_TRUE(hook->isVehicleAttached);
    EXPECT_GT(car->transform()->position().z - start.z, 50.0f) << "the car came along";
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

} // namespace
