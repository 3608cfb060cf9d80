// The living-city levels played whole, headless: the autoplay bot waits for green at the
// junction, for the train at the crossing, and lets the passenger walk to the taxi; a car
// left standing on the rails fails the level when the train comes.
#include "app/Autoplay.h"
#include "app/GameModules.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "game/events/EventsManager.h"
#include "game/levels/LevelManager.h"
#include "game/ui/UiManager.h"
#include "tests/support/GameTest.h"
#include "vehicles/car/CorvaneCarController.h"
#include "world/traffic/TrafficCar.h"
#include "world/traffic/TrafficLightsManager.h"
#include "world/train/TrainMovement.h"

#include "engine/audio/Audio.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

class WorldLevelsTest : public testsupport::GameTest {
protected:
    /// Restarts the game at a saved position and loads the game scene.
    LevelManager* Play(int position, bool autoplay) {
        SaveData::Instance().Level = position;
        SaveSystem::SaveProgress();
        Restart();
        if (autoplay) cockpit::InstallAutoplay(*engine);
        EXPECT_TRUE(SceneManager::LoadSceneNow(1));
        Step(3);
        return LevelManager::Instance();
    }
};

TEST_F(WorldLevelsTest, TheBotCompletesTheTrafficTrainAndTaxiLevels) {
    struct Case {
        int position;
        const char* level;
    };
    for (Case c : {Case{3, "Level_4"}, Case{5, "Level_6"}, Case{7, "Level_8"}}) {
        SCOPED_TRACE(c.level);
        LevelManager* manager = Play(c.position, true);
        LogCapture log;
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->levelName, c.level);
        // At the junction the player's stop line is crossed only on green: sampled every
        // frame, the car's nose passes z = -7.5 while its light (light 2 of the group) is green.
        auto* lights = GameObject::FindObjectOfType<TrafficLightsManager>();
        auto* train = GameObject::FindObjectOfType<TrainMovement>();
        Transform* car = manager->currentCarController->transform();
        bool crossedOnRed = false, trainRan = false;
        for (int frame = 0; frame < 60 * 120 && !manager->levelCompleted; ++frame) {
            float before = car->position().z;
            Step();
            if (lights && before < -10.0f && car->position().z >= -10.0f && lights->IsRedLight(2))
                crossedOnRed = true;
            if (train && train->isMoving) trainRan = true;
        }
        ASSERT_TRUE(manager->levelCompleted) << "not completed in two minutes";
        EXPECT_EQ(log.Count(LogType::Error), 0);
        EXPECT_FALSE(crossedOnRed);
        if (train) {
            EXPECT_TRUE(trainRan);
            EXPECT_FALSE(train->playerHit) << "the bot waited for the train";
        }
        // The bot drove through without ramming the traffic.
        for (TrafficCar* traffic : GameObject::FindObjectsOfType<TrafficCar>())
            EXPECT_FALSE(traffic->collidedWithPlayer) << traffic->name();
    }
}

TEST_F(WorldLevelsTest, ACarLeftOnTheRailsFailsTheLevelWhenTheTrainComes) {
    Audio::ClearPlayLog();
    LevelManager* manager = Play(5, false);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->levelName, "Level_6");
    int failures = 0;
    EventsManager::OnLevelFail += EventCallback<>(this, "fail", [&] { ++failures; });
    // Put the car on the crossing, across the track, and leave it there.
    auto* body = manager->currentCarController->GetComponent<Rigidbody>();
    auto* train = GameObject::FindObjectOfType<TrainMovement>();
    ASSERT_TRUE(body && train);
    Vector3 crossing = train->spline->spline->EvaluatePosition(0.5);
    body->transform()->SetPosition({2.5f, crossing.y + 0.1f, crossing.z});
    body->SetVelocity(Vector3::zero());
    for (int second = 0; second < 15 && failures == 0; ++second)
        Simulate(1.0f);
    EXPECT_TRUE(train->playerHit);
    EXPECT_EQ(failures, 1) << "the train's hit fails the level once";
    // It sounded its horn as it set off, and the warning lamps rang their bell.
    std::vector<std::string> played;
    for (const auto& r : Audio::playLog())
        played.push_back(r.clip);
    EXPECT_NE(std::find(played.begin(), played.end(), "TrainHorn"), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), "TrainBell"), played.end());
    UiManager* ui = UiManager::Instance();
    ASSERT_NE(ui, nullptr);
    Simulate(1.0f);
    EXPECT_TRUE(ui->levelFailPanel && ui->levelFailPanel->activeInHierarchy()) << "the fail panel shows";
    EXPECT_FALSE(manager->levelCompleted);
}

} // namespace
