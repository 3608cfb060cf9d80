// The loop of play through the game UI, headless: the autoplay bot taps Play, drives the level,
// takes the plain reward with Next, and the loading screen brings the next level. The save
// holds the coins and the position across the reloads.
#include "app/Autoplay.h"
#include "app/GameModules.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelManager.h"
#include "game/ui/UiManager.h"
#include "tests/support/GameTest.h"

#include <algorithm>

using namespace engine;

namespace {

class PlayLoopTest : public testsupport::GameTest {
protected:
};

TEST_F(PlayLoopTest, ThreeLevelsInARowThroughTheUiPayEveryRewardAndAdvanceThePosition) {
    SaveData& save = SaveData::Instance();
    save.Level = 0;
    save.LevelCycle = 1;
    save.Coins = 0.0f;
    save.CurrentVehicle = 0;
    SaveSystem::SaveProgress();
    Restart();
    cockpit::InstallAutoplay(*engine);
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    Step(3);

    float rewards = 0.0f;
    bool loadingShown = false;
    std::vector<std::string> levelNumbers;
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        LevelManager* manager = LevelManager::Instance();
        ASSERT_NE(manager, nullptr);
        const int instance = manager->GetInstanceID();
        const int position = manager->currentLevel;
        EXPECT_EQ(position, level);
        rewards += float(manager->levels[size_t(position)].reward);
        Simulate(0.6f);
        UiManager* ui = UiManager::Instance();
        ASSERT_NE(ui, nullptr);
        levelNumbers.push_back(ui->levelNumText ? ui->levelNumText->text : "");
        // Drive, take the reward, watch the coins: until a fresh scene has a fresh manager.
        for (int frame = 0; frame < 120 * 60; ++frame) {
            Step();
            if (GameObject* panel = GameObject::Find("LoadingPanel"); panel && panel->activeInHierarchy())
                loadingShown = true;
            if (LevelManager::Instance() && LevelManager::Instance()->GetInstanceID() != instance) break;
        }
        ASSERT_NE(LevelManager::Instance()->GetInstanceID(), instance) << "the next level never came";
    }
    Step(2); // the fourth scene sets its level up
    EXPECT_EQ(levelNumbers, (std::vector<std::string>{"Level 1", "Level 2", "Level 3"}));
    EXPECT_TRUE(loadingShown) << "the loading panel shows during the reloads";
    int taken = 0;
    for (const LogEntry& e : log.Entries())
        if (e.message.find("taking the reward") != std::string::npos) ++taken;
    EXPECT_EQ(taken, 3);
    // The third completion saved position 3: the fourth level of the order, or the first again
    // when the order holds three.
    EXPECT_TRUE(log.Contains("the next start is position 3"));

    // A fresh read of the save file: every reward paid once, three positions on.
    SaveData::Instance().Coins = -1.0f;
    SaveData::Instance().Level = -1;
    SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance().Coins, rewards);
    // Level 3 unlocks the taxi when its result panel has popped in.
    EXPECT_EQ(SaveData::Instance().CurrentVehicle, 1);
    LevelManager* next = LevelManager::Instance();
    const int positions = int(std::min(next->levels.size(), next->newOrder.size()));
    EXPECT_EQ(SaveData::Instance().Level, 3 % positions);
    EXPECT_EQ(next->levelName, next->newOrder[size_t(3 % positions)].levelName);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

} // namespace
