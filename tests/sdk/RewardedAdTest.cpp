// Rewarded videos through the facade on the local ad network: the back-off of failed loads,
// a video watched to the end pays and one closed early does not, nothing ready answers at
// once, and the ad events land in analytics.db.
#include "sdk/modules/ads/RewardedAd.h"
#include "app/GameModules.h"
#include "sdk/NimbrilSdkManagerBase.h"
#include "sdk/modules/ads/RewardedVideoOverlay.h"
#include "sdk/modules/settings/SDKSettings.h"

#include "services/ads/AdNetwork.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/platform/Platform.h"

#include "engine/scene/SceneManager.h"
#include "engine/tween/Register.h"
#include "tests/support/EngineTest.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

using namespace NimbrilSDK;
using NimbrilSDK::Data::RewardedPlacementName;
using NimbrilSDK::Modules::Ads::RewardedAd;
using NimbrilSDK::Modules::Settings::SDKSettings;

namespace {

// The delay is 2 to the power of the attempt, counted from 1: attempt 5 waits 32 s and attempt 6
// waits 64 s. Attempt 7 would give 128 s and is held at 64.
TEST(RewardedAdBackOff, DoublesUpToSixtyFourSeconds) {
    const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 1; attempt <= 8; ++attempt)
        EXPECT_FLOAT_EQ(RewardedAd::RetryDelay(attempt), expected[attempt - 1]) << attempt;
}

// Returns the first column of the first row, or -1 when the file cannot be opened or the query
// fails, so a failure is never mistaken for a count of 0. Opening read-only also keeps a missing
// database from being created.
int Count(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    // SQLite can hand out a connection even when opening fails, so it is closed on both paths;
    // closing a null one does nothing.
    sqlite3_close(db);
    return n;
}

// Sets up a local ad network with short, fixed timings: 0.5 s to load, 5 s of video and no closing
// in the first 3 s. The waits in the tests are chosen around these numbers. A test that needs
// other values changes settings before it loads scene 0.
class RewardedAdTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        services::AdNetwork::Reset();
        services::Platform::SetReachabilityOverride(
            services::NetworkReachability::ReachableViaLocalAreaNetwork);
        auto settings = std::make_shared<SDKSettings>();
        settings->_gameIds.RewardedVideoAdID = "test-rewarded";
        settings->_deviceConsole = false;
        settings->_localServices.adLoadLatency = 0.5f;
        settings->_localServices.adDuration = 5.0f;
        settings->_localServices.adSkipForbidden = 3.0f;
        this->settings = settings;
        SDKSettings::SetInstance(settings);
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        services::LocalAnalytics::Close();
        services::AdNetwork::Reset();
        SDKSettings::ResetInstance();
        services::Platform::SetReachabilityOverride(std::nullopt);
    }
    void RegisterTypes() override { cockpit::RegisterAllTypes(); }
    void InstallSubsystems(engine::Engine& e) override { engine::InstallTweens(e); }
    static NimbrilSdkManagerBase* Sdk() { return NimbrilSdkManagerBase::Instance(); }
    // Gives nullptr while no such module is in the scene, so callers check it first.
    static RewardedAd* Module() { return engine::GameObject::FindObjectOfType<RewardedAd>(); }

    std::shared_ptr<SDKSettings> settings;
};

TEST_F(RewardedAdTest, ShowBeforeTheNetworkIsUpAnswersNoVideo) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    engine::LogCapture log;
    int success = 0, none = 0;
    // No frame has been stepped since the scene loaded, so the network is not up yet. The answer
    // comes inside the call, which is why the counts are checked straight away.
    Sdk()->ShowRewardedVideoAd(
        RewardedPlacementName::DoubleCoin, [&] { ++success; }, [&] { ++none; });
    EXPECT_EQ(none, 1);
    EXPECT_EQ(success, 0);
    EXPECT_TRUE(log.Contains("MAX not initialized!", engine::LogType::Warning));
}

TEST_F(RewardedAdTest, WatchedToTheEndPaysClosedEarlyDoesNot) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    // Covers the start-up and the 0.5 s load.
    Simulate(1.0f);
    ASSERT_TRUE(Sdk()->IsRewardedVideoAvailable());
    int success = 0, none = 0;

    // Closed as soon as the close control appears: no reward.
    Sdk()->ShowRewardedVideoAd(
        RewardedPlacementName::DoubleCoin, [&] { ++success; }, [&] { ++none; });
    Step();
    auto* overlay = engine::GameObject::FindObjectOfType<Modules::Ads::RewardedVideoOverlay>();
    ASSERT_NE(overlay, nullptr);
    // About 2 s into the video, inside the 3 s in which it cannot be closed.
    Simulate(2.0f);
    EXPECT_FALSE(services::AdNetwork::CanClose()) << "the skip-forbidden period";
    overlay->Close(); // ignored
    EXPECT_TRUE(services::AdNetwork::IsShowing());
    // Now about 3.5 s in: closing is allowed, but the 5 s video has not ended, so no reward is
    // due.
    Simulate(1.5f);
    overlay->Close();
    Step(2);
    EXPECT_EQ(success, 0);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<Modules::Ads::RewardedVideoOverlay>(), nullptr);

    // Watched to the end: the success callback runs once, at the close.
    Simulate(1.0f); // reloaded
    ASSERT_TRUE(Sdk()->IsRewardedVideoAvailable());
    Sdk()->ShowRewardedVideoAd(
        RewardedPlacementName::DoubleCoin, [&] { ++success; }, [&] { ++none; });
    // Runs past the 5 s length, so the reward is earned while the video still waits to be closed.
    Simulate(5.5f);
    EXPECT_EQ(success, 0) << "the reward itself only logs; the close pays";
    services::AdNetwork::Close();
    Step(2);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(none, 1);

    Simulate(1.5f); // the impression events wait for analytics, which is up
    // Count opens the file through its own connection, so the events must be written out before it
    // reads them.
    services::LocalAnalytics::Flush();
    const std::string db = dataDir->File("analytics.db");
    EXPECT_EQ(Count(db, "SELECT count(*) FROM game_analytics WHERE name = 'Ad:Show' AND "
                        "json_extract(parameters, '$.adPlacement') = 'DoubleCoin'"),
              2);
    EXPECT_EQ(Count(db, "SELECT count(*) FROM game_analytics WHERE name = 'Ad:RewardReceived'"), 2);
    // Both videos count as impressions, the one closed early as well as the one watched.
    EXPECT_EQ(Count(db, "SELECT count(*) FROM analytics WHERE name = 'ad_impression' AND "
                        "json_extract(parameters, '$.currency') = 'USD'"),
              2);
}

TEST_F(RewardedAdTest, NothingReadyAnswersAtOnce) {
    // With a fill rate of 0 the network is up but no load ever succeeds, unlike the earlier test
    // where it was not initialised.
    settings->_localServices.adFillRate = 0.0f;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    Simulate(1.0f);
    ASSERT_NE(Module(), nullptr);
    int none = 0;
    Sdk()->ShowRewardedVideoAd(RewardedPlacementName::SkipLevel, nullptr, [&] { ++none; });
    EXPECT_EQ(none, 1);
    Sdk()->ShowRewardedVideoAd(RewardedPlacementName::SkipLevel, nullptr, nullptr); // nothing visible
    EXPECT_FALSE(services::AdNetwork::IsShowing());
}

TEST_F(RewardedAdTest, FailedLoadsBackOff) {
    settings->_localServices.adFillRate = 0.0f;
    // Without latency a retry fails as soon as it is made, so the time between two failures is the
    // back-off delay alone.
    settings->_localServices.adLoadLatency = 0.0f;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    std::vector<double> failures;
    int seen = 0;
    // The five gaps add up to 62 s, which leaves 18 s of the limit for the start-up and the first
    // failure.
    while (engine::Time::time() < 80.0f && failures.size() < 6) {
        Step();
        // The attempt number rises with each failed load, so a value above the last one seen marks
        // a new failure. The module may not exist yet in the first frames.
        if (Module() && Module()->retryAttempt() > seen) {
            seen = Module()->retryAttempt();
            failures.push_back(engine::Time::time());
        }
    }
    // The loop also ends at the time limit, so this must hold before the gaps are compared.
    ASSERT_EQ(failures.size(), 6u);
    const double gaps[] = {2, 4, 8, 16, 32}; // game seconds between consecutive failures
    // The times are taken once per frame, so a gap can be off by a frame or so; 0.05 s allows for
    // that.
    for (size_t i = 1; i < failures.size(); ++i)
        EXPECT_NEAR(failures[i] - failures[i - 1], gaps[i - 1], 0.05) << "after failure " << i;
}

} // namespace
