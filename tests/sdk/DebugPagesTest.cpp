// The SDK's debug-console pages: the mediation debugger reports the ad network's state,
// counts, latency, consent and its last errors from a real run of the local network; the
// facade's call opens it; pulling the network from the console page in a running game with
// the internet required stops the game behind the checker until Retry, and putting it back
// restores the override the settings had.
#include "sdk/modules/debug/DebugPages.h"

#include "app/GameModules.h"
#include "sdk/NimbrilSdkManagerBase.h"
#include "sdk/modules/settings/SDKSettings.h"
#include "sdk/utilities/InternetChecker.h"

#include "services/ads/AdNetwork.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/platform/Platform.h"

#include "engine/console/DebugConsole.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Register.h"
#include "engine/ui/Button.h"
#include "tests/support/EngineTest.h"

#include <string>

using namespace NimbrilSDK::Modules::Debug;
using services::AdNetwork;
using services::NetworkReachability;

namespace {

/// The value of the line labelled label in section title ("" when there is none).
std::string Value(const std::vector<DebugSection>& sections, const std::string& title,
                  const std::string& label) {
    // A matching title does not end the search, so a later section with the same title is still
    // tried. An empty result can mean a missing section, a missing label or a line whose value is
    // empty.
    for (const DebugSection& s : sections)
        if (s.title == title)
            for (const DebugLine& l : s.lines)
                if (l.label == label) return l.value;
    return "";
}
// The pointer reaches into the vector passed in, so it is good only until that vector is
// reassigned or destroyed. Callers must finish with it before they build the sections again.
const DebugSection* Section(const std::vector<DebugSection>& sections, const std::string& title) {
    for (const DebugSection& s : sections)
        if (s.title == title) return &s;
    return nullptr;
}

// The clock is driven by hand: Pump takes an absolute time in seconds, not a step, and requests
// count from the last pumped time. The steps build on each other, because the counters checked at
// the end include the first calls.
TEST(MediationDebugger, ReportsAnAdNetworkRunStepByStep) {
    AdNetwork::Reset();
    services::AdNetworkConfig config;
    config.loadLatency = 0.5f;
    config.fillRate = 1.0f;
    config.duration = 5.0f;
    config.skipForbidden = 3.0f;
    config.seed = 3;
    auto sections = MediationSections(AdNetwork::Status(), "");
    EXPECT_EQ(Value(sections, "Ad network", "State"), "not initialised");
    EXPECT_EQ(Value(sections, "Ad network", "Rewarded ad unit"), "none (rewarded videos are off)");

    // This request still counts as asked, though it ends as neither filled nor no fill. It is the
    // first of the 22 loads checked at the end.
    AdNetwork::LoadRewardedAd("unit"); // before the network is up: an error
    AdNetwork::Initialize("", config);
    AdNetwork::Pump(0.0);
    AdNetwork::SetHasUserConsent(true);
    AdNetwork::LoadRewardedAd("unit");
    // With a latency of 0.5 s the load asked at 0 is due at 0.5, but nothing is answered between
    // pumps, so the measured time is 0.6.
    AdNetwork::Pump(0.6);
    sections = MediationSections(AdNetwork::Status(), "unit");
    EXPECT_EQ(Value(sections, "Ad network", "State"), "initialised");
    EXPECT_EQ(Value(sections, "Ad network", "Fill rate"), "100 %");
    EXPECT_EQ(Value(sections, "Ad network", "Last load took"), "0.60 s")
        << "asked at 0, answered at the 0.6 s pump";
    EXPECT_EQ(Value(sections, "Consent", "User consent"), "given");
    EXPECT_EQ(Value(sections, "Rewarded videos", "Loaded"), "unit");

    AdNetwork::ShowRewardedAd("unit", "DoubleCoin");
    AdNetwork::Pump(1.0); // shown at 0.6
    sections = MediationSections(AdNetwork::Status(), "unit");
    // The video started at 0.6 and runs 5 s, so it ends at 5.6; at 1.0 that leaves 4.6 s.
    EXPECT_EQ(Value(sections, "Rewarded videos", "On screen"), "DoubleCoin, 4.6 s left");
    // At 4.5 the video has run 3.9 s: past the 3 s in which closing is refused, but short of its 5
    // s length, so the close counts as early and not as watched.
    AdNetwork::Pump(4.5);
    AdNetwork::Close();                             // 1.5 s before the end
    // The first show used up the one loaded video and no load was asked since, so this one fails.
    // It raises the display failures but not the number shown.
    AdNetwork::ShowRewardedAd("unit", "SkipLevel"); // nothing loaded
    AdNetwork::Pump(4.6);
    sections = MediationSections(AdNetwork::Status(), "unit");
    EXPECT_EQ(Value(sections, "Rewarded videos", "Shown"), "1: 0 watched, 1 closed early, 0 clicked");
    EXPECT_EQ(Value(sections, "Rewarded videos", "Display failures"), "1");
    EXPECT_EQ(Value(sections, "Rewarded videos", "Loaded"), "none");
    EXPECT_EQ(Value(sections, "Rewarded videos", "Revenue"), "0.012 USD");
    // The errors, newest first, with their codes.
    const DebugSection* errors = Section(sections, "Last errors");
    ASSERT_NE(errors, nullptr);
    ASSERT_EQ(errors->lines.size(), 2u);
    EXPECT_EQ(errors->lines[0].value, "display failed (SkipLevel): -24 no rewarded ad is ready");
    EXPECT_EQ(errors->lines[1].value, "load failed: -5001 the ad network is not initialised");

    // A network that fills nothing: the misses count and the share shows; the history stays short.
    config.fillRate = 0.0f;
    // Initialising again changes the fill rate but keeps the counters and the error history of the
    // first run.
    AdNetwork::Initialize("", config);
    for (int i = 0; i < 20; ++i) {
        AdNetwork::LoadRewardedAd("unit");
        // Successive pumps are 1 s apart, longer than the 0.5 s latency, so each load is answered
        // before the next is asked.
        AdNetwork::Pump(10.0 + i);
    }
    services::AdNetworkStatus status = AdNetwork::Status();
    sections = MediationSections(status, "unit");
    EXPECT_EQ(Value(sections, "Ad network", "Fill rate"), "0 %");
    // 22 asked is the load before initialisation, the filled one and the 20 misses. The share
    // rounds to 5 % whether taken of the 21 answered (4.8 %) or of all 22 (4.5 %).
    EXPECT_EQ(Value(sections, "Rewarded videos", "Loads"), "22 asked, 1 filled, 20 no fill (5 % filled)");
    // This holds only while kHistory is no more than the 22 errors raised here: one load too
    // early, one failed show and 20 misses.
    EXPECT_EQ(status.errors.size(), services::AdNetworkStatus::kHistory);
    EXPECT_EQ(status.recent.size(), services::AdNetworkStatus::kHistory);
    EXPECT_EQ(status.errors.back().error.code, services::kNoFill);
    AdNetwork::Reset();
}

// The ad network, the reachability override, the settings and the analytics are process-wide, so
// the fixture clears them around each test. The ad network and the override are cleared before the
// engine starts, and most of the rest only after it has stopped.
class DebugPagesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        AdNetwork::Reset();
        services::Platform::SetReachabilityOverride(std::nullopt);
        EngineTest::SetUp();
    }
    void TearDown() override {
        // Restore puts back the override saved when the network was pulled, so it must come before
        // the final clearing of the override. The other way round, a saved override could reach
        // the next test.
        NetworkSwitch::Restore();
        EngineTest::TearDown();
        services::LocalAnalytics::Close();
        AdNetwork::Reset();
        NimbrilSDK::Modules::Settings::SDKSettings::ResetInstance();
        services::Platform::SetReachabilityOverride(std::nullopt);
    }
    void RegisterTypes() override { cockpit::RegisterAllTypes(); }
    void InstallSubsystems(engine::Engine& e) override { engine::InstallTweens(e); }
    // Gathers the facts from the live services at the moment of the call, so a test sees a change
    // on the page without stepping a frame.
    static std::vector<DebugSection> NetworkPage() {
        NetworkFacts f;
        f.system = services::Platform::SystemReachability();
        f.override = services::Platform::ReachabilityOverride();
        f.pulled = NetworkSwitch::pulled();
        f.internetRequired = NimbrilSDK::Modules::Settings::SDKSettings::Instance().InternetRequired();
        // The flag is inverted: onRetry is true while the checker is watching and false while it
        // waits for the button.
        f.checkerWaitingForRetry = !NimbrilSDK::Utilites::InternetChecker::onRetry();
        f.timeScale = engine::Time::timeScale();
        return NetworkSections(f);
    }
};

TEST_F(DebugPagesTest, TheFacadeOpensTheMediationDebuggerPage) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    auto* sdk = NimbrilSDK::NimbrilSdkManagerBase::Instance();
    ASSERT_NE(sdk, nullptr);
    // The requests are compared with this starting count, so the test does not depend on the
    // counter being zero after the scene has loaded.
    const int before = AdNetwork::MediationDebuggerRequests();
    sdk->ShowMaxDebugger();
    EXPECT_EQ(AdNetwork::MediationDebuggerRequests(), before + 1);
    const int page = engine::DebugConsole::FindPage("Mediation");
    EXPECT_NE(page, 0);
    EXPECT_EQ(engine::DebugConsole::requestedPage(), page);
    EXPECT_NE(engine::DebugConsole::FindPage("Network"), 0);
    sdk->ShowMaxDebugger();
    EXPECT_EQ(engine::DebugConsole::FindPage("Mediation"), page) << "one page, however often it is opened";
}

TEST_F(DebugPagesTest, PullingTheNetworkStopsTheGameUntilItIsBackAndRetried) {
    // The settings must be installed before scene 0 loads, since the SDK starts up with that
    // scene. The "online" value shows up later as the local area network override.
    auto settings = std::make_shared<NimbrilSDK::Modules::Settings::SDKSettings>();
    settings->_internetRequired = true;
    settings->_deviceConsole = false;
    settings->_localServices.reachability = "online";
    NimbrilSDK::Modules::Settings::SDKSettings::SetInstance(settings);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    // Gives the start-up enough game time to move on from scene 0 to the Game scene by itself.
    Simulate(25.0f);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
    auto* checker = engine::GameObject::FindObjectOfType<NimbrilSDK::Utilites::InternetChecker>();
    ASSERT_NE(checker, nullptr);
    engine::GameObject* panel = checker->_noInternetPanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(Value(NetworkPage(), "Reachability", "Override"), "from the settings: local area network");

    // The override changes at once and the page shows it in the same frame, while the checker
    // finds out only at its next look.
    NetworkSwitch::Set(true);
    EXPECT_EQ(Value(NetworkPage(), "Reachability", "The game sees"), "not reachable");
    Simulate(2.5f); // the checker looks every 2 s
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Value(NetworkPage(), "Internet checker", "State"), "connection lost: waiting for Retry");
    // Retry while it is still pulled changes nothing.
    auto* retry = panel->GetComponentInChildren<engine::Button>(true);
    ASSERT_NE(retry, nullptr);
    // The click is handled inside Invoke, so the panel and the time scale can be checked without
    // stepping.
    retry->onClick.Invoke();
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    NetworkSwitch::Set(false);
    EXPECT_EQ(services::Platform::ReachabilityOverride(), NetworkReachability::ReachableViaLocalAreaNetwork)
        << "the settings' override is back";
    EXPECT_TRUE(panel->activeInHierarchy()) << "the game waits for Retry";
    retry->onClick.Invoke();
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Value(NetworkPage(), "Internet checker", "State"), "watching");

    // Without an override before, none after.
    services::Platform::SetReachabilityOverride(std::nullopt);
    NetworkSwitch::Pull();
    NetworkSwitch::Pull(); // twice: still one override to put back
    // Had the second Pull saved the override it found, this would put back "not reachable" instead
    // of none.
    NetworkSwitch::Restore();
    EXPECT_EQ(services::Platform::ReachabilityOverride(), std::nullopt);
    EXPECT_EQ(Value(NetworkPage(), "Reachability", "Override"), "none");
}

} // namespace
