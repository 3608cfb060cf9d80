// The living-city levels played whole, headless: the autoplay bot waits for green at the
// junction, for the train at the crossing, and lets the passenger walk to the taxi; a car
// left standing on the rails fails the level when the train comes.
#include "app/Autoplay.h"
#include "app/GameModules.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "game/levels/LevelManager.h"
#include "game/ui/UiManager.h"
#include "tests/support/EngineTest.h"
#include "vehicles/car/CorvaneCarController.h"
#include "world/traffic/TrafficCar.h"
#include "world/traffic/TrafficLightsManager.h"
#include "world/train/TrainMovement.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

class WorldLevelsTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override { cockpit::RegisterAllTypes(); }
    void InstallSubsystems(Engine& e) override {
        cockpit::ModuleOptions o;
        o.headless = true;
        ASSERT_TRUE(cockpit::InstallModules(e, o));
    }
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
    for (Case c : {Case{3, "Level_4"}, Case{4, "Level_6"}, Case{5, "Level_8"}}) {
        SCOPED_TRACE(c.level);
        LevelManager* manager = Play(c.position, true);
        LogCapture log;
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->levelName, c.level);
        for (int second = 0; second < 120 && !manager->levelCompleted; ++second)
            Simulate(1.0f);
        ASSERT_TRUE(manager->levelCompleted) << "not completed in two minutes";
        EXPECT_EQ(log.Count(LogType::Error), 0);
        // The bot drove through without ramming the traffic.
        for (TrafficCar* car : GameObject::FindObjectsOfType<TrafficCar>())
            EXPECT_FALSE(car->collidedWithPlayer) << car->name();
    }
}

} // namespace
