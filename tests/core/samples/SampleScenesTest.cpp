// The sample scenes played through their buttons: the toolkit's (pool, fade, save data and its
// settings panel) and the SDK test scene started on its own.
#include "app/GameModules.h"
#include "core/fade/FadeSystem.h"
#include "core/pool/Character.h"
#include "core/pool/PoolingSystem.h"
#include "core/save/SaveData.h"
#include "core/settings/GameSettings.h"
#include "tests/support/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;

namespace {

// Loads whole sample scenes by index and drives them as a player would, by pressing named buttons
// and letting game time run. Results are read from the pool, fade and save singletons and from the
// Status label, usually after a step so that the scene can update.
class SampleScenesTest : public testsupport::GameTest {
protected:
    // The fatal assertion leaves this helper but not the calling test, which carries on after a
    // missing button.
    static void Press(const std::string& button) {
        GameObject* go = GameObject::Find(button);
        ASSERT_NE(go, nullptr) << button;
        go->GetComponent<Button>()->Press();
    }
    // Idle copies stay in the scene under the pool, so they must be filtered out by active state.
    static int ActiveCharacters() {
        int n = 0;
        for (auto* c : GameObject::FindObjectsOfType<Character>())
            n += c->gameObject()->activeInHierarchy() ? 1 : 0;
        return n;
    }
};

TEST_F(SampleScenesTest, TheToolkitSampleSpawnsReturnsFadesAndSaves) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(4));
    Step(2);
    ASSERT_NE(PoolingSystem::Instance(), nullptr);
    ASSERT_NE(FadeSystem::Instance(), nullptr);
    EXPECT_TRUE(GameObject::Find("SettingsButton")) << "the sample shows the settings button";

    for (int i = 0; i < 7; ++i)
        Press("SpawnButton");
    Step();
    EXPECT_EQ(ActiveCharacters(), 7);
    // The sixth press finds the 5 built copies used up and adds 10, which also covers the seventh.
    EXPECT_EQ(PoolingSystem::Instance()->_pools[0].createdCount(), 15) << "5 built, then 10 more";
    Press("ReturnButton");
    Step();
    EXPECT_EQ(ActiveCharacters(), 0);
    EXPECT_EQ(PoolingSystem::Instance()->_pools[0].idleCount(), 15);

    Press("FadeButton");
    Simulate(0.6f);
    EXPECT_FALSE(GameObject::Find("RoomA"));
    EXPECT_TRUE(GameObject::Find("RoomB"));
    Simulate(1.0f);
    EXPECT_EQ(FadeSystem::Instance()->alpha(), 0.0f);

    // The balance comes from save data, so the test measures the gain of 10 and assumes no
    // starting value.
    float coins = SaveData::Instance().Coins;
    Press("CoinsButton");
    EXPECT_EQ(SaveData::Instance().Coins, coins + 10.0f);
    Step();
    const std::string status = GameObject::Find("Status")->GetComponent<Text>()->text;
    EXPECT_NE(status.find("Coins: " + std::to_string(int(coins) + 10)), std::string::npos) << status;
}

// Started alone, the scene has no SDK manager, so the button must answer with a message.
TEST_F(SampleScenesTest, TheSdkTestSceneSaysWhenTheFacadeIsMissing) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(5));
    Step(2);
    Press("RewardedButton");
    const std::string status = GameObject::Find("Status")->GetComponent<Text>()->text;
    EXPECT_NE(status.find("No SDK manager"), std::string::npos) << status;
    EXPECT_TRUE(GameObject::Find("Fps"));
}

} // namespace
