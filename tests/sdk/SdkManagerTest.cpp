// The SDK manager in the shipped loading scene: the start-up order as the SDK log records
// it, the loading bar's timeline into the game scene, a frozen bar at time scale 0, the
// percentage text, and one manager for the whole run.
#include "app/GameModules.h"
#include "sdk/NimbrilSdkManager.h"
#include "sdk/modules/dialogs/PrivacyPolicy.h"
#include "sdk/modules/dialogs/StoreReview.h"
#include "sdk/modules/settings/SDKSettings.h"
#include "sdk/utilities/SDKLogs.h"

#include "services/ads/AdNetwork.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/platform/Platform.h"
#include "services/review/ReviewService.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"

#include "game/analytics/GameProgressionEvents.h"
#include "game/events/EventsManager.h"

#include "engine/scene/SceneManager.h"
#include "engine/tween/Register.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

#include <sqlite3.h>

#include <string>
#include <vector>

using namespace NimbrilSDK;
using engine::GameObject;
using engine::SceneManager;

namespace {

// Runs the shipped loading scene on simulated frames and checks what the SDK manager does from its
// first log line to the game scene and a played level. Most of the state involved is static (ad
// network, settings, reachability, analytics), so the fixture puts it back before and after each
// test. Tests then load scene 0, advance time with Step or Simulate, and read the result from the
// manager, the captured log, the scene objects or the analytics database. Anything that steers the
// start-up, such as replaced settings or a log capture, has to be in place before the scene loads.
class SdkManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        services::AdNetwork::Reset();
        Modules::Settings::SDKSettings::ResetInstance();
        // Fixes the network state, so the start-up does not depend on the connection of the
        // machine that runs the tests.
        services::Platform::SetReachabilityOverride(
            services::NetworkReachability::ReachableViaLocalAreaNetwork);
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        services::LocalAnalytics::Close();
        services::AdNetwork::Reset();
        Modules::Settings::SDKSettings::ResetInstance();
        // An override left behind would decide what the next test sees as its network.
        services::Platform::SetReachabilityOverride(std::nullopt);
    }
    void RegisterTypes() override { cockpit::RegisterAllTypes(); }
    void InstallSubsystems(engine::Engine& e) override { engine::InstallTweens(e); }

    static NimbrilSdkManagerBase* Manager() { return NimbrilSdkManagerBase::Instance(); }
    static std::string Scene() { return SceneManager::GetActiveScene().name; }
};

TEST_F(SdkManagerTest, StartUpRunsInItsOrder) {
    // Opened before the scene loads, since the banner is the first entry expected below.
    engine::LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    Step(3);
    std::vector<std::string> sdk;
    const std::string prefix = Utilites::SDKLogs::kPrefix;
    // Keeps only messages that start with the SDK prefix, then at most 24 characters after it. For
    // the banner that is exactly "SDKv24.8.2(MAX)", the line break and "Cockpit ", so the version
    // and device that follow stay out of the comparison.
    for (const auto& e : log.Entries())
        if (e.message.rfind(prefix, 0) == 0) sdk.push_back(e.message.substr(prefix.size(), 24));
    const std::vector<std::string> expected = {
        "SDKv24.8.2(MAX)\nCockpit ", // banner: SDK version, product, version, device
        "SDK~MAX SDK Initialized",   // the ad network is asked to start
        "Initializing Firebase!",    // ad network ready: analytics
        "Adjust Token is Null",      // no attribution token in the shipped settings
        "Initializing Ads",          // rewarded module
        "Firebase Initialized",      // the analytics service answers a frame later
    };
    // Compares the whole list, so an extra, missing or reordered SDK message within these three
    // frames fails the test.
    EXPECT_EQ(sdk, expected);
    EXPECT_EQ(Manager()->Version(), "Version: 1.0 [1]");
    auto* version = GameObject::Find("VersionText")->GetComponent<engine::Text>();
    EXPECT_EQ(version->text, "Version: 1.0 [1]");
}

TEST_F(SdkManagerTest, LoadingBarFollowsSettlesFillsThenLetsTheGameIn) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    // Held as Ref and not as plain pointers: the widgets go away with the loading scene, and the
    // loop below tests both before reading them.
    engine::Ref<engine::Image> fill(GameObject::Find("Fill")->GetComponent<engine::Image>());
    engine::Ref<engine::Text> percent(GameObject::Find("LoadingText")->GetComponent<engine::Text>());
    float lastFill = 0.0f;
    std::string lastPercent;
    Simulate(0.9f);
    EXPECT_EQ(Manager()->LoadProgress(), 0.0f) << "the game scene loads 1 s after the ad network is up";
    double crossed = -1, settled = -1, inGame = -1;
    float last = 0.0f;
    // The 40 s limit ends the loop if the bar gets stuck; the scene check after it then fails and
    // the test does not hang.
    while (Scene() == "Loading" && engine::Time::unscaledTime() < 40.0f) {
        Step();
        float p = Manager()->LoadProgress();
        EXPECT_GE(p, last - 1e-6f) << "the bar never goes back";
        last = p;
        double now = engine::Time::unscaledTime();
        // Each time is stamped once, at the first frame past its threshold; -1 marks one not
        // reached yet.
        if (crossed < 0 && p >= 0.8f) crossed = now;
        if (settled < 0 && p >= 0.98f) settled = now;
        if (fill && percent) {
            lastFill = fill->fillAmount;
            lastPercent = percent->text;
        }
    }
    inGame = engine::Time::unscaledTime();
    ASSERT_EQ(Scene(), "Game");
    // Also catches a bar that did not reach 0.8 at all, since crossed would still be -1.
    ASSERT_GT(crossed, 1.0);
    // About 137 settling steps of at least 0.1 s each at 60 frames per second.
    EXPECT_GT(settled - crossed, 13.0);
    EXPECT_LT(settled - crossed, 17.0);
    EXPECT_NEAR(inGame - settled, 0.2, 0.1) << "the final fill takes 0.2 s";
    // Still readable after the scene change because the manager is carried over into the game
    // scene.
    EXPECT_FLOAT_EQ(Manager()->LoadProgress(), 1.0f);
    EXPECT_EQ(lastPercent, "Loading   100%");
    // The widgets stop with the frame before the last step of the fill.
    EXPECT_GT(lastFill, 0.99f);
    EXPECT_NE(GameObject::Find("NimbrilSdkManager"), nullptr) << "the manager survives the scene load";
}

TEST_F(SdkManagerTest, TimeScaleZeroHoldsTheBar) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    Simulate(5.0f);
    float before = Manager()->LoadProgress();
    // Makes sure the bar is well under way before the freeze; a bar that had not started would
    // pass the next check for the wrong reason.
    ASSERT_GT(before, 0.5f);
    engine::Time::SetTimeScale(0.0f);
    // Longer than the whole loading takes at normal speed, so a bar driven by unscaled time would
    // have reached the game by now.
    Simulate(30.0f);
    // Compared exactly and not within a tolerance: a frozen bar may not creep at all.
    EXPECT_EQ(Manager()->LoadProgress(), before);
    EXPECT_EQ(Scene(), "Loading");
    engine::Time::SetTimeScale(1.0f);
    Simulate(25.0f);
    EXPECT_EQ(Scene(), "Game");
}

TEST_F(SdkManagerTest, ASecondManagerRemovesItself) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    NimbrilSdkManagerBase* first = Manager();
    ASSERT_NE(first, nullptr);
    GameObject* second = GameObject::Create("SecondManager");
    second->AddComponent<NimbrilSdkManager>();
    // Two frames pass before the lookup, so a removal that only takes effect at the end of a frame
    // has happened by then.
    Step(2);
    EXPECT_EQ(GameObject::Find("SecondManager"), nullptr);
    EXPECT_EQ(Manager(), first);
}

/// The rows of a query on a database, each column joined with '|'.
std::vector<std::string> Query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // Opened read-only, so a missing file is not created. A failed open and a query that does not
    // compile both give an empty list, which the caller sees as a mismatch.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::string row;
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    auto* text = sqlite3_column_text(st, i);
                    // The text belongs to the statement and is valid only until the next step, so
                    // it is copied into the row. An SQL NULL becomes the word NULL.
                    row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
                }
                rows.push_back(row);
            }
        sqlite3_finalize(st);
    }
    // Runs after a failed open too, because SQLite can hand back a handle that still has to be
    // closed.
    sqlite3_close(db);
    return rows;
}

TEST_F(SdkManagerTest, AHeadlessLevelLeavesItsEventsInTheAnalyticsDatabase) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    // Long enough for the loading bar to finish; the assertion below stops the test early if the
    // game scene was not reached.
    Simulate(20.0f);
    ASSERT_EQ(Scene(), "Game");
    // Raises the game's own events in place of a player, so the path from event to database row is
    // covered without any input.
    EventsManager::RaiseOnPressPlay();
    Simulate(1.0f);
    EventsManager::RaiseOnLevelComplete();
    Simulate(1.0f);
    // A completion of the 5th position after 37.6 s on the level timer.
    ASSERT_NE(GameProgressionEvents::Instance(), nullptr);
    // Called directly with a fixed time, which gives the duration checks below a known number; the
    // time of the first completion depends on the simulated frames.
    GameProgressionEvents::Instance()->LevelCompleteEvent(5, 37.6f);
    // Events are written from a queue, so without the flush the queries could run before the rows
    // exist.
    services::LocalAnalytics::Flush();
    const std::string db = dataDir->File("analytics.db");
    using Rows = std::vector<std::string>;
    EXPECT_EQ(
        Query(db, "SELECT json_extract(parameters, '$.Level_') FROM analytics WHERE name = 'Level_Start'"),
        Rows{"1"});
    EXPECT_EQ(
        Query(db, "SELECT json_extract(parameters, '$.Level_') FROM analytics WHERE name = 'Level_Complete'"),
        (Rows{"1", "5"}));
    auto durations = Query(db, "SELECT json_extract(parameters, '$.Duration_') FROM analytics "
                               "WHERE name = 'Level_Complete_Duration' ORDER BY id");
    ASSERT_EQ(durations.size(), 2u);
    // 37.6 is rounded and not cut, which would give 37.
    EXPECT_EQ(durations[1], "38"); // whole seconds
    EXPECT_EQ(Query(db, "SELECT name FROM game_analytics WHERE json_extract(parameters, '$.category') = "
                        "'progression' ORDER BY id"),
              (Rows{"Start:Levels:Level_1", "Complete:Levels:Level_1", "Complete:Levels:Level_5"}));
    // The second service gets the unrounded duration. The tolerance is there because 37.6 has no
    // exact float value.
    EXPECT_EQ(Query(db,
                    "SELECT count(*) FROM game_analytics WHERE name = 'LevelDuration:LevelComplete:Level_5' "
                    "AND abs(json_extract(parameters, '$.value') - 37.6) < 0.001"),
              Rows{"1"});
}

TEST_F(SdkManagerTest, PrivacyDialogIsMadeOnceAndReviewsFindNoStore) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    Step(3);
    // Opened after the start-up frames, so that the exact error count at the end covers only what
    // this test triggers.
    engine::LogCapture log;
    Manager()->ShowPrivacyPolicy();
    auto* dialog = GameObject::FindObjectOfType<Modules::Dialogs::PrivacyPolicy>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->gameObject()->activeInHierarchy());
    EXPECT_EQ(dialog->_contentText->text, engine::Application::productName() + "\nBuild Version: 1.0 [1]");
    dialog->_closeButton->onClick.Invoke();
    EXPECT_FALSE(dialog->gameObject()->activeSelf()) << "closing only hides it";
    Manager()->ShowPrivacyPolicy();
    // Compares addresses: a second dialog with the same content would fail.
    EXPECT_EQ(GameObject::FindObjectOfType<Modules::Dialogs::PrivacyPolicy>(), dialog)
        << "the same dialog again";
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    // No page address in the shipped settings: the platform refuses, and says so.
    dialog->_privacyPolicyButton->onClick.Invoke();
    EXPECT_TRUE(log.Contains("Cannot open the privacy-policy page", engine::LogType::Error));

    // The request counter is static and may already hold requests from earlier tests, so only the
    // difference is checked.
    int before = services::ReviewService::Requests();
    Manager()->ShowRateUs();
    Manager()->ShowRateUs();
    EXPECT_EQ(services::ReviewService::Requests(), before + 2);
    // Two requests share one StoreReview object, so asking again must not pile up objects in the
    // scene.
    EXPECT_EQ(GameObject::FindObjectsOfType<Modules::Dialogs::StoreReview>().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Error), 3); // the page, then NoStoreFound twice
    EXPECT_TRUE(log.Contains("NoStoreFound", engine::LogType::Error));
}

// Needs no fixture, since PercentageText is static and works on its argument alone. 0.125 and
// 0.375 are exact in binary, so 12.5 and 37.5 are true ties and show the rounding rule; a value
// such as 0.005 would not.
TEST(SdkManagerText, PercentageRoundsTiesToEven) {
    struct Case {
        float fill;
        const char* text;
    } cases[] = {{0.0f, "Loading   0%"},
                 {0.125f, "Loading   12%"}, // 12.5 → 12
                 {0.375f, "Loading   38%"}, // 37.5 → 38
                 {0.8f, "Loading   80%"},
                 {1.0f, "Loading   100%"}};
    for (const Case& c : cases)
        EXPECT_EQ(NimbrilSdkManager::PercentageText(c.fill), c.text) << c.fill;
}

} // namespace

namespace {

// With the internet required and the settings' reachability "offline", the start-up waits
// behind the checker's panel; Retry with the network back lets it go on to the game.
TEST_F(SdkManagerTest, InternetRequiredHoldsTheStartUpUntilRetry) {
    auto settings = std::make_shared<Modules::Settings::SDKSettings>();
    settings->_internetRequired = true;
    settings->_deviceConsole = false;
    // The panel can only appear if the start-up lets this setting replace the reachable network
    // that SetUp put in place.
    settings->_localServices.reachability = "offline";
    // Has to be set before the scene loads, because the start-up reads the settings as it runs.
    Modules::Settings::SDKSettings::SetInstance(settings);
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    Simulate(5.0f);
    auto* panel = GameObject::Find("NoInternetPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_FALSE(services::AdNetwork::IsInitialized()) << "nothing starts while offline";
    // Replaces the offline state before Retry, which checks the network again and would otherwise
    // keep the panel open.
    services::Platform::SetReachabilityOverride(services::NetworkReachability::ReachableViaLocalAreaNetwork);
    GameObject::Find("RetryButton")->GetComponent<engine::Button>()->onClick.Invoke();
    // No frame runs in between, so Retry has to hide the panel within the click itself.
    EXPECT_FALSE(panel->activeInHierarchy());
    Simulate(25.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    // Lost during play: game time stops behind the panel until Retry.
    services::Platform::SetReachabilityOverride(services::NetworkReachability::NotReachable);
    // Slightly more than the checker's 2 s interval, so at least one check falls into it.
    Simulate(2.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    services::Platform::SetReachabilityOverride(services::NetworkReachability::ReachableViaLocalAreaNetwork);
    GameObject::Find("RetryButton")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

} // namespace
