// The game UI, coins, the multiplier bar, vehicle unlocks and the loading screen, in the real
// game scene (headless): the counter format, count-ups, the reward choices and Next's
// rewiring, the coin fly-in and the reload, the no-video notice, the level number, the
// multiplier zones at their borders, unlocks past the last vehicle and the loader's fill.
#include "app/GameModules.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticles.h"
#include "game/analytics/GameProgressionEvents.h"
#include "game/cash/CashManager.h"
#include "game/cash/MultiplierHandle.h"
#include "game/cash/VehicleUnlockManager.h"
#include "game/events/EventsManager.h"
#include "game/levels/LevelManager.h"
#include "game/loading/LoadingScreen.h"
#include "game/ui/UIScaleTween.h"
#include "game/ui/UiManager.h"
#include "sdk/NimbrilSdkManagerBase.h"
#include "sdk/modules/ads/RewardedVideoOverlay.h"
#include "sdk/modules/settings/SDKSettings.h"
#include "services/ads/AdNetwork.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/platform/Platform.h"
#include "tests/support/GameTest.h"

using namespace engine;

namespace {

class GameUiTest : public testsupport::GameTest {
protected:
    /// Saves the position, cycle and coins, and loads the game scene.
    UiManager* LoadGame(int level = 0, int cycle = 1, float coins = 0.0f) {
        SaveData& save = SaveData::Instance();
        save.Level = level;
        save.LevelCycle = cycle;
        save.Coins = coins;
        save.CurrentVehicle = 0;
        SaveSystem::SaveProgress();
        EXPECT_TRUE(SceneManager::LoadSceneNow(1));
        Step(3);
        return UiManager::Instance();
    }
    /// Completes the level and waits until Next has come up.
    void Complete() {
        EventsManager::RaiseOnLevelComplete();
        Simulate(3.5f);
    }
    static float SavedCoins() {
        SaveData copy = SaveData::Instance();
        SaveSystem::LoadProgress();
        float coins = SaveData::Instance().Coins;
        SaveData::Instance() = copy;
        return coins;
    }
    int FlyingCoins() {
        int n = 0;
        std::function<void(Transform*)> walk = [&](Transform* t) {
            if (t->gameObject()->name().find("FlyingCoin(Clone)") != std::string::npos) ++n;
            for (int i = 0; i < t->childCount(); ++i)
                walk(t->GetChild(i));
        };
        for (GameObject* g : engine->activeScene().GetRootGameObjects())
            walk(g->transform());
        return n;
    }
    template <class T> std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        std::function<void(Transform*)> walk = [&](Transform* t) {
            if (auto* c = t->gameObject()->template GetComponent<T>()) out.push_back(c);
            for (int i = 0; i < t->childCount(); ++i)
                walk(t->GetChild(i));
        };
        for (GameObject* g : engine->activeScene().GetRootGameObjects())
            walk(g->transform());
        return out;
    }
};

TEST(CoinFormat, WholeCoinsBelowAThousandAndThousandsWithOneDecimalFromThere) {
    const std::pair<float, const char*> cases[] = {
        {0, "0"},       {7.4f, "7"},      {999, "999"},     {1000, "1.0K"},
        {1500, "1.5K"}, {12345, "12.3K"}, {25500, "25.5K"}, {999999, "1000.0K"},
    };
    for (auto [amount, shown] : cases)
        EXPECT_EQ(CashManager::FormatCoins(amount), shown) << amount;
}

TEST(LoadingFill, TheBarIsProgressOverNinetyPercentAndFullFromThere) {
    const std::pair<float, float> cases[] = {{0, 0},     {0.45f, 0.5f}, {0.9f, 1},
                                             {0.95f, 1}, {1, 1},        {-0.1f, 0}};
    for (auto [progress, fill] : cases)
        EXPECT_FLOAT_EQ(LoadingScreen::FillFor(progress), fill) << progress;
}

TEST_F(GameUiTest, TheMenuShowsTheLevelNumberAndPlayOpensTheGameplayPanel) {
    UiManager* ui = LoadGame(3 % 3, 21);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->menuPanel->activeSelf());
    EXPECT_FALSE(ui->gameplayPanel->activeSelf());
    Simulate(0.6f);
    EXPECT_EQ(ui->levelNumText->text, "Level 21");
    EXPECT_EQ(CashManager::Instance()->cashText->text, "0");
    int plays = 0;
    EventsManager::OnPressPlay += {&plays, "count", [&] { ++plays; }};
    ui->playButton->Press();
    EventsManager::OnPressPlay -= {&plays, "count", {}};
    EXPECT_FALSE(ui->menuPanel->activeSelf());
    EXPECT_TRUE(ui->gameplayPanel->activeSelf());
    EXPECT_EQ(plays, 1);

    // Position 2 with cycle 21 shows level 23; a balance of 25500 shows 25.5K.
    UiManager* next = LoadGame(2, 21, 25500);
    Simulate(0.6f);
    EXPECT_EQ(next->levelNumText->text, "Level 23");
    EXPECT_EQ(CashManager::Instance()->cashText->text, "25.5K");
}

TEST_F(GameUiTest, CountUpsEndOnTheNewBalanceAndSaveIt) {
    LoadGame(0, 1, 200);
    CashManager* cash = CashManager::Instance();
    cash->AddCash(true, 300, 1.5f);
    Simulate(0.75f);
    float mid = SaveData::Instance().Coins;
    EXPECT_GT(mid, 200.0f);
    EXPECT_LT(mid, 500.0f);
    Simulate(0.85f);
    EXPECT_EQ(SaveData::Instance().Coins, 500.0f);
    EXPECT_EQ(cash->cashText->text, "500");
    EXPECT_EQ(SavedCoins(), 500.0f);
    cash->AddCash(false, 50, 0.5f);
    Simulate(0.6f);
    EXPECT_EQ(SavedCoins(), 450.0f);
    // A second payment while the first still counts loses nothing.
    cash->AddCash(true, 100, 1.5f);
    Simulate(0.3f);
    cash->AddCash(true, 100, 1.5f);
    Simulate(1.6f);
    EXPECT_EQ(SavedCoins(), 650.0f);
    // A count cut short by a reload still lands in the save.
    cash->AddCash(true, 1000, 1.5f);
    Simulate(0.2f);
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    EXPECT_EQ(SavedCoins(), 1650.0f);
}

TEST_F(GameUiTest, NextPaysOnceFliesSixteenCoinsAndReloadsThroughTheLoadingScreen) {
    UiManager* ui = LoadGame();
    ui->playButton->Press();
    Complete();
    EXPECT_TRUE(ui->levelCompletePanel->activeSelf());
    EXPECT_FALSE(ui->gameplayPanel->activeSelf());
    EXPECT_EQ(ui->levelRewardText->text, "+100");
    ASSERT_TRUE(ui->nextButton->gameObject()->activeInHierarchy()) << "Next comes up after the pop-in";

    ui->nextButton->Press();
    EXPECT_TRUE(ui->rewardTaken());
    ui->nextButton->Press(); // its handlers are gone: no second payment
    EventsManager::RaiseOnPressNext();
    Simulate(0.05f);
    EXPECT_EQ(FlyingCoins(), 1);
    Simulate(1.6f);
    EXPECT_EQ(FlyingCoins(), 16);
    EXPECT_EQ(ui->coins.size(), 16u);
    EXPECT_EQ(SaveData::Instance().Coins, 100.0f);
    EXPECT_EQ(SavedCoins(), 100.0f);
    LoadingScreen* loading = ui->loadingScreen.get();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->operation(), nullptr) << "the reload waits 2 s after the last coin";
    EXPECT_FALSE(loading->panel->activeSelf());
    int before = LevelManager::Instance()->GetInstanceID();
    Simulate(2.1f);
    // The next level's scene has replaced this one.
    ASSERT_NE(LevelManager::Instance(), nullptr);
    EXPECT_NE(LevelManager::Instance()->GetInstanceID(), before);
    Step(2);
    EXPECT_EQ(LevelManager::Instance()->levelName, "Level_2");
    EXPECT_EQ(SavedCoins(), 100.0f);
}

TEST_F(GameUiTest, WithoutAVideoTheChoicesShowTheNoticeAndPayNothing) {
    UiManager* ui = LoadGame();
    ui->playButton->Press();
    Complete();
    ui->doubleCoinButton->Press();
    EXPECT_EQ(ui->noAdText->text, "No Ad Available!");
    EXPECT_FALSE(ui->rewardTaken());
    Simulate(1.0f);
    ui->doubleCoinButton->Press(); // a second call within the 2 s: cleared 2 s after the first
    Simulate(1.1f);
    EXPECT_EQ(ui->noAdText->text, "");
    Simulate(1.0f);
    EXPECT_EQ(ui->noAdText->text, "");
    EXPECT_EQ(SaveData::Instance().Coins, 0.0f);

    // The multiplier bar: the button stops the needle; without a video nothing is paid.
    MultiplierHandle* needle = FindObjectsOfType<MultiplierHandle>().at(0);
    ui->claimVehicleButton->Press();
    needle->multiplierButton->Press();
    EXPECT_TRUE(needle->stopped());
    EXPECT_FALSE(Tween::IsTweening(needle->gameObject()));
    EXPECT_EQ(ui->noAdText->text, "No Ad Available!");
    EXPECT_EQ(SaveData::Instance().Coins, 0.0f);
    // Next still pays the plain reward.
    ui->nextButton->Press();
    Simulate(1.6f);
    EXPECT_EQ(SaveData::Instance().Coins, 100.0f);
}

TEST_F(GameUiTest, TheMultiplierIsTheZoneUnderTheNeedleAtTheBorders) {
    LoadGame();
    MultiplierHandle* needle = FindObjectsOfType<MultiplierHandle>().at(0);
    UiManager::Instance()->levelCompletePanel->SetActive(true);
    Simulate(0.5f);
    Tween::Kill(needle->gameObject()); // hold the needle by hand
    auto* rect = needle->gameObject()->GetComponent<RectTransform>();
    // Zones x2 x3 x5 x3 x2, 136 wide, centred on -280 -140 0 140 280, with 4-unit gaps at
    // +-70 and +-210; the needle's trigger is 6 wide. Crossing a gap keeps the zone left.
    const std::pair<float, int> cases[] = {
        {-300, 2}, {-212, 2}, {-208, 3}, {-72, 3}, {-68, 5}, {68, 5}, {72, 3}, {212, 2},
    };
    for (auto [x, mul] : cases) {
        rect->SetAnchoredPosition({x, 0});
        Simulate(0.1f);
        EXPECT_EQ(needle->currentMultiplier, mul) << x;
    }
    rect->SetAnchoredPosition({0, 0});
    Simulate(0.1f);
    EXPECT_EQ(needle->rewardText->text, "+500");
    // A watched video pays the multiplier times the level's reward (here called as the video's
    // success step would).
    EventsManager::RaiseOnLevelComplete();
    Simulate(1.2f);
    UiManager::Instance()->OnClickMultiplier(needle->currentMultiplier);
    Simulate(1.6f);
    EXPECT_EQ(SavedCoins(), 500.0f);
    UiManager::Instance()->nextButton->Press();
    Simulate(1.6f);
    EXPECT_EQ(SavedCoins(), 500.0f) << "Next no longer pays";
}

TEST_F(GameUiTest, AVehicleUnlockShowsItsPictureAndStopsAfterTheLast) {
    LoadGame();
    VehicleUnlockManager* unlock = VehicleUnlockManager::Instance();
    ASSERT_NE(unlock, nullptr);
    ASSERT_EQ(unlock->vehicleSprites.size(), 4u);
    unlock->newVehicleOrder[1] = unlock->vehicleSprites[3]; // tell the two lists apart
    SaveData::Instance().CurrentVehicle = 1;
    unlock->UnlockVehicle();
    EXPECT_TRUE(unlock->panel->activeSelf());
    EXPECT_EQ(unlock->vehicleImage->sprite, unlock->vehicleSprites[3]) << "the new order's picture";
    SaveData copy = SaveData::Instance();
    SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance().CurrentVehicle, 2);
    SaveData::Instance() = copy;

    unlock->panel->SetActive(false);
    SaveData::Instance().CurrentVehicle = 4;
    unlock->UnlockVehicle();
    EXPECT_FALSE(unlock->panel->activeSelf());
    EXPECT_EQ(SaveData::Instance().CurrentVehicle, 4);
}

TEST_F(GameUiTest, AFailureOffersRetryOfTheSameLevel) {
    UiManager* ui = LoadGame(1);
    LogCapture log;
    EventsManager::RaiseOnLevelFail(); // before any press: a duration of 0
    EXPECT_TRUE(ui->levelFailPanel->activeSelf());
    EXPECT_TRUE(log.Contains("Level_Fail Level_2 Duration_0"));
    int before = LevelManager::Instance()->GetInstanceID();
    ui->levelFailRetry->Press();
    Step();
    EXPECT_TRUE(ui->loadingScreen->panel->activeSelf()) << "the loading panel shows at once";
    Simulate(0.5f);
    ASSERT_NE(LevelManager::Instance(), nullptr);
    EXPECT_NE(LevelManager::Instance()->GetInstanceID(), before);
    Step(2);
    EXPECT_EQ(LevelManager::Instance()->levelName, "Level_2");
}

TEST_F(GameUiTest, ScaleTweensPopInRunTheirStepAndFlyTheBannerOut) {
    LoadGame();
    GameObject* banner = GameObject::Create("Banner");
    banner->SetActive(false);
    auto* pop = banner->AddComponent<UIScaleTween>();
    pop->scale = 1.5f;
    pop->speed = 0.3f;
    pop->delay = 0.2f;
    int completed = 0;
    pop->onComplete.AddListener([&] { ++completed; });
    banner->SetActive(true);
    EXPECT_EQ(banner->transform()->localScale(), Vector3::zero());
    Simulate(0.6f);
    EXPECT_NEAR(banner->transform()->localScale().x, 1.5f, 1e-4f);
    EXPECT_EQ(completed, 0);
    Simulate(1.0f);
    EXPECT_EQ(completed, 1) << "1 s after the pop-in";
    // Disabled, it goes back to 0 and pops in again on the next enable.
    banner->SetActive(false);
    EXPECT_EQ(banner->transform()->localScale(), Vector3::zero());
    banner->SetActive(true);
    Simulate(0.6f);
    EXPECT_NEAR(banner->transform()->localScale().x, 1.5f, 1e-4f);

    banner->transform()->SetPosition({0, 500, 0});
    pop->HardLevelIndication();
    Simulate(0.2f);
    EXPECT_NEAR(banner->transform()->position().y, 500.0f, 1.0f) << "it waits 0.25 s";
    Simulate(0.2f);
    EXPECT_NEAR(banner->transform()->position().y, 200.0f, 20.0f) << "300 down in 0.15 s";
    Simulate(0.5f);
    EXPECT_FALSE(banner->activeSelf()) << "gone off the top, then hidden";
    EXPECT_NEAR(banner->transform()->position().y, 2000.0f, 1e-3f);
}

TEST_F(GameUiTest, AHardLevelShowsItsBannerOnPlayAndTheResultThrowsConfetti) {
    // A plain level: Play leaves the banner hidden.
    UiManager* ui = LoadGame();
    ASSERT_NE(ui->hardLevelBanner.get(), nullptr);
    ASSERT_NE(LevelManager::Instance()->CurrentRecord(), nullptr);
    EXPECT_FALSE(LevelManager::Instance()->CurrentRecord()->hardLevel);
    ui->playButton->Press();
    Simulate(0.5f);
    EXPECT_FALSE(ui->hardLevelBanner->activeSelf());

    // The same level with its record marked hard: the banner pops in, waits, flies off the top
    // and hides itself, all through its own scene events.
    ui = LoadGame();
    LevelManager::Instance()->CurrentRecord()->hardLevel = true;
    GameObject* banner = ui->hardLevelBanner.get();
    ui->playButton->Press();
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(banner->transform()->localScale(), Vector3::zero());
    Simulate(0.7f);
    EXPECT_NEAR(banner->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_TRUE(banner->activeSelf()) << "it stays a second after the pop-in";
    Simulate(1.6f);
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_NEAR(banner->transform()->position().y, 2000.0f, 1e-3f);

    // The level-complete panel throws confetti over itself, with its sound.
    LogCapture log;
    UiParticles* confetti = ui->levelCompleteConfetti.get();
    ASSERT_NE(confetti, nullptr);
    EXPECT_FALSE(confetti->isPlaying());
    Complete();
    EXPECT_TRUE(confetti->isPlaying());
    EXPECT_TRUE(confetti->gameObject()->activeInHierarchy());
    EXPECT_FALSE(log.Contains("No sound clip for 'Confetti'"));
    // Drawn after (over) the panel, and the pieces leave Next to the pointer.
    Transform* canvas = ui->levelCompletePanel->transform()->parent();
    EXPECT_EQ(confetti->transform()->parent(), canvas);
    EXPECT_GT(confetti->transform()->GetSiblingIndex(),
              ui->levelCompletePanel->transform()->GetSiblingIndex());
    EXPECT_FALSE(confetti->raycastTarget);
    Simulate(5.0f);
    EXPECT_FALSE(confetti->isPlaying());
}

/// The game with the publisher SDK started from the loading scene, on the local ad network
/// with every load filled.
class RewardedRewardTest : public GameUiTest {
protected:
    void SetUp() override {
        services::AdNetwork::Reset();
        services::Platform::SetReachabilityOverride(
            services::NetworkReachability::ReachableViaLocalAreaNetwork);
        auto settings = std::make_shared<NimbrilSDK::Modules::Settings::SDKSettings>();
        settings->_gameIds.RewardedVideoAdID = "test-rewarded";
        settings->_deviceConsole = false;
        settings->_localServices.adLoadLatency = 0.5f;
        settings->_localServices.adFillRate = 1.0f;
        settings->_localServices.adDuration = 5.0f;
        settings->_localServices.adSkipForbidden = 3.0f;
        NimbrilSDK::Modules::Settings::SDKSettings::SetInstance(settings);
        GameUiTest::SetUp();
    }
    void TearDown() override {
        GameUiTest::TearDown();
        services::LocalAnalytics::Close();
        services::AdNetwork::Reset();
        NimbrilSDK::Modules::Settings::SDKSettings::ResetInstance();
        services::Platform::SetReachabilityOverride(std::nullopt);
    }
    /// From the loading scene into the game, then to the level-complete panel with a video ready.
    UiManager* CompleteWithAVideoReady() {
        SaveData& save = SaveData::Instance();
        save.Level = 0;
        save.LevelCycle = 1;
        save.Coins = 0.0f;
        save.CurrentVehicle = 0;
        SaveSystem::SaveProgress();
        EXPECT_TRUE(SceneManager::LoadSceneNow(0));
        for (int i = 0; i < 60 * 40 && SceneManager::GetActiveScene().buildIndex != 1; ++i)
            Step();
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1) << "the SDK never let the game in";
        Step(3);
        auto* sdk = NimbrilSDK::NimbrilSdkManagerBase::Instance();
        Transform* loading = sdk ? sdk->transform()->Find("LoadingCanvas") : nullptr;
        EXPECT_TRUE(loading && !loading->gameObject()->activeInHierarchy())
            << "the loading screen must go once the game scene is in, or it covers the level";
        UiManager* ui = UiManager::Instance();
        if (!ui) return nullptr;
        ui->playButton->Press();
        Complete();
        EXPECT_NE(sdk, nullptr);
        EXPECT_TRUE(sdk && sdk->IsRewardedVideoAvailable());
        return ui;
    }
    static NimbrilSDK::Modules::Ads::RewardedVideoOverlay* Overlay() {
        return GameObject::FindObjectOfType<NimbrilSDK::Modules::Ads::RewardedVideoOverlay>();
    }
};

TEST_F(RewardedRewardTest, AVideoWatchedToTheEndDoublesTheReward) {
    UiManager* ui = CompleteWithAVideoReady();
    ASSERT_NE(ui, nullptr);
    ui->doubleCoinButton->Press();
    Step();
    ASSERT_NE(Overlay(), nullptr) << "the video plays over the game";
    EXPECT_FALSE(ui->rewardTaken()) << "nothing is paid while it plays";
    Simulate(5.3f);
    ASSERT_NE(Overlay(), nullptr);
    Overlay()->Close();
    Step(2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(ui->rewardTaken());
    EXPECT_EQ(ui->noAdText->text, "");
    Simulate(1.7f);
    EXPECT_EQ(SaveData::Instance().Coins, 200.0f) << "twice the level's 100";
    EXPECT_EQ(SavedCoins(), 200.0f);
    ui->nextButton->Press(); // its handlers went with the double reward
    Simulate(1.0f);
    EXPECT_EQ(SavedCoins(), 200.0f);
}

TEST_F(RewardedRewardTest, AVideoClosedEarlyPaysNothingExtra) {
    UiManager* ui = CompleteWithAVideoReady();
    ASSERT_NE(ui, nullptr);
    ui->doubleCoinButton->Press();
    Step();
    ASSERT_NE(Overlay(), nullptr);
    Simulate(3.2f); // the close control has come up; 1.8 s are still to play
    Overlay()->Close();
    Step(2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(ui->rewardTaken());
    EXPECT_EQ(ui->noAdText->text, "No Ad Available!");
    Simulate(1.7f);
    EXPECT_EQ(SavedCoins(), 0.0f);
    // Next still pays the plain reward, once.
    ui->nextButton->Press();
    Simulate(1.7f);
    EXPECT_EQ(SavedCoins(), 100.0f);
}

TEST_F(RewardedRewardTest, TheMultiplierAndTheSkipPayThroughAWatchedVideo) {
    UiManager* ui = CompleteWithAVideoReady();
    ASSERT_NE(ui, nullptr);
    MultiplierHandle* needle = FindObjectsOfType<MultiplierHandle>().at(0);
    needle->multiplierButton->Press();
    const int mul = needle->currentMultiplier;
    EXPECT_TRUE(needle->stopped());
    Step();
    ASSERT_NE(Overlay(), nullptr);
    Simulate(5.3f);
    Overlay()->Close();
    Step(2);
    EXPECT_EQ(needle->currentMultiplier, mul) << "the needle stays where it stopped";
    Simulate(1.7f);
    EXPECT_EQ(SavedCoins(), float(mul * 100));
    EXPECT_TRUE(ui->rewardTaken());

    // The next level fails; a watched video skips it.
    const int before = LevelManager::Instance()->GetInstanceID();
    Simulate(4.0f); // the reload
    ASSERT_NE(LevelManager::Instance(), nullptr);
    ASSERT_NE(LevelManager::Instance()->GetInstanceID(), before);
    ui = UiManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(LevelManager::Instance()->currentLevel, 1);
    Simulate(1.5f); // the next video loads
    ui->playButton->Press();
    EventsManager::RaiseOnLevelFail();
    ui->skipLevelButton->Press();
    Step();
    ASSERT_NE(Overlay(), nullptr);
    Simulate(5.3f);
    Overlay()->Close();
    Step(2);
    Simulate(1.0f);
    ASSERT_NE(LevelManager::Instance(), nullptr);
    EXPECT_EQ(LevelManager::Instance()->currentLevel, 2) << "position 1 skipped";
    EXPECT_EQ(SavedCoins(), float(mul * 100)) << "a skip pays nothing";
}

} // namespace
