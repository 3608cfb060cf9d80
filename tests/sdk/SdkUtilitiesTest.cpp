// The SDK's utilities: duration texts, the awaited wait, the play-time counter and the
// internet checker (start-up hold, loss → time scale 0, Retry).
#include "game/GameTypes.h"
#include "sdk/base/SDKPrefsHandler.h"
#include "sdk/modules/settings/SDKSettings.h"
#include "sdk/utilities/DurationText.h"
#include "sdk/utilities/GameTime.h"
#include "sdk/utilities/InternetChecker.h"
#include "sdk/utilities/Tasks.h"

#include "services/platform/Platform.h"

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Register.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineTest.h"

using namespace NimbrilSDK::Utilites;
using NimbrilSDK::Base::SDKPrefsHandler;
using NimbrilSDK::Modules::Settings::SDKSettings;
using services::NetworkReachability;
using services::Platform;

namespace {

// Checks the SDK's small helpers, first the pure functions for duration texts and delays, then two
// components that live in a scene. The component tests share a fixture that replaces the two
// outside inputs: the game clock is written directly, and the network state is an override
// switched by Online. The play-time tests follow one stored text through focus changes and a
// restart. The checker tests follow the panel, the time scale and the start callback, where losing
// the network is noticed by a timed check but only OnRetry ends the wait.
constexpr int64_t S = kTicksPerSecond;

TEST(DurationTextTest, FormatsParsesAndDisplays) {
    struct Case {
        int64_t ticks;
        const char* stored;
        const char* display;
    } cases[] = {
        {0, "00:00:00", "0h 0m 0s"},
        {323 * S, "00:05:23", "0h 5m 23s"},
        {(86400 + 2 * 3600 + 3 * 60 + 4) * S, "1.02:03:04", "2h 3m 4s"},
        {26 * 3600 * S, "1.02:00:00", "2h 0m 0s"},   // whole days stored, not shown
        {S + S / 2, "00:00:01.5000000", "0h 0m 1s"}, // a fraction keeps seven digits
        {400 * 86400 * S, "400.00:00:00", "0h 0m 0s"},
    };
    // Each row goes both ways between ticks and stored text. The display text has no way back, as
    // it drops days and fractions: 93784 s is stored as 1.02:03:04 but shown as 2h 3m 4s.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDuration(c.ticks), c.stored);
        EXPECT_EQ(DisplayDuration(c.ticks), c.display);
        EXPECT_EQ(ParseDuration(c.stored), c.ticks) << c.stored;
    }
}

TEST(DurationTextTest, RejectsTextThatIsNotADuration) {
    // The list holds the first value past each limit (24 hours, 60 minutes, 60 seconds, eight
    // fraction digits), a number too large for 64 bits, and text with missing or trailing parts.
    for (const char* bad : {"", "abc", "24:00:00", "00:60:00", "00:00:60", "1.2.3", "00:00:00x", "::", "-",
                            "99999999999999999999", "00:00:00.12345678"})
        EXPECT_FALSE(ParseDuration(bad).has_value()) << bad;
    EXPECT_EQ(ParseDuration("3"), 3 * 86400 * S); // a bare number is days
    // Two fields are read as hours and minutes, not minutes and seconds: 3600 + 120 = 3720 s.
    EXPECT_EQ(ParseDuration("1:02"), (3600 + 120) * S);
}

TEST(TasksTest, DelayTruncatesToWholeMilliseconds) {
    struct Case {
        float seconds;
        int ms;
    } cases[] = {{0.1f, 100}, {2.0f, 2000}, {0.0009f, 0}, {-1.0f, 0}, {0.5f, 500}};
    for (const Case& c : cases)
        EXPECT_EQ(Tasks::DelayMilliseconds(c.seconds), c.ms) << c.seconds;
}

class SdkUtilitiesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SDKSettings::ResetInstance();
        // Tests start online; those about a lost network switch it off themselves.
        Platform::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override {
        EngineTest::TearDown();
        SDKSettings::ResetInstance();
        Platform::SetReachabilityOverride(std::nullopt);
    }
    void RegisterTypes() override {
        EngineTest::RegisterTypes();
        engine::RegisterSceneTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        RegisterGameTypes();
    }
    // Writes the engine's clock directly, so a test can choose a reading such as 2.5 s without
    // running frames.
    static void SetClock(double seconds) { engine::Time::state().time = seconds; }
    static void Online(bool on) {
        Platform::SetReachabilityOverride(on ? NetworkReachability::ReachableViaLocalAreaNetwork
                                             : NetworkReachability::NotReachable);
    }
    GameTime* MakeGameTime() { return engine::GameObject::Create("SDK~GameTime")->AddComponent<GameTime>(); }

    // Plain pointers to objects that belong to the scene; they are of no use after a restart or
    // tear-down.
    struct Checker {
        InternetChecker* checker;
        engine::GameObject* panel;
    };
    Checker MakeChecker() {
        auto* root = engine::GameObject::Create("Checker");
        auto* panel = engine::GameObject::Create("Panel", root->transform());
        auto* c = root->AddComponent<InternetChecker>();
        // Init expects the panel to be linked already; in the shipped template the link is part of
        // the resource.
        c->_noInternetPanel = engine::Ref<engine::GameObject>(panel);
        return {c, panel};
    }
};

TEST_F(SdkUtilitiesTest, PlayTimeCountsWholeSecondsAcrossLaunches) {
    SetClock(3.0);
    GameTime* t = MakeGameTime();
    t->Init(); // first launch: starts from the game clock
    EXPECT_EQ(SDKPrefsHandler::SDKGameTime(), "00:00:03");
    // The clock reading replaces this launch's share and is not added to it: after 3 s, a reading
    // of 10.4 stores 10 s, not 13.
    SetClock(10.4);
    t->OnApplicationFocus(false);
    EXPECT_EQ(SDKPrefsHandler::SDKGameTime(), "00:00:10");
    EXPECT_EQ(t->_timeDisplay, "0h 0m 10s");
    t->OnApplicationFocus(true); // a gain counts nothing
    EXPECT_EQ(SDKPrefsHandler::SDKGameTime(), "00:00:10");

    // The component goes with the old run, but the stored 10 s remain and become the base for the
    // next launch.
    Restart();
    SetClock(2.5); // ties to even: 2 s for this launch
    GameTime* second = MakeGameTime();
    second->Init();
    // 10 s from before plus 2 s for this launch, since 2.5 rounds to the even 2.
    EXPECT_EQ(SDKPrefsHandler::SDKGameTime(), "00:00:12");
    SetClock(3.6);
    // 3.6 rounds to 4, so the total is 10 + 4 = 14. Asking for the play time also stores it, as
    // the next line shows.
    EXPECT_DOUBLE_EQ(second->GetPlayTimeSeconds(), 14.0);
    EXPECT_EQ(SDKPrefsHandler::SDKGameTime(), "00:00:14");
}

TEST_F(SdkUtilitiesTest, UnreadableStoredPlayTimeIsKeptAside) {
    engine::PlayerPrefs::SetString("SDK~GameTime", "yesterday");
    SetClock(4.0);
    engine::LogCapture log;
    MakeGameTime()->Init();
    // Counting starts again from zero, so only the 4 s of this launch are stored. The old text
    // moves to a key of its own and is not overwritten.
    EXPECT_EQ(SDKPrefsHandler::SDKGameTime(), "00:00:04");
    EXPECT_EQ(engine::PlayerPrefs::GetString("SDK~GameTime~Unreadable"), "yesterday");
    EXPECT_TRUE(log.Contains("yesterday", engine::LogType::Error));
}

TEST_F(SdkUtilitiesTest, OfflineAtStartHoldsTheCallbackUntilRetry) {
    Online(false);
    auto [checker, panel] = MakeChecker();
    int started = 0;
    checker->Init([&] { ++started; });
    EXPECT_TRUE(panel->activeSelf());
    // Init renames the object, which was created as Checker.
    EXPECT_EQ(checker->gameObject()->name(), "SDK~Internet Checker");
    Simulate(1.5f);
    EXPECT_EQ(started, 0);
    Online(true); // the network is back, but only Retry lets the start-up go on
    Simulate(1.5f);
    EXPECT_EQ(started, 0);
    checker->OnRetry();
    EXPECT_FALSE(panel->activeSelf());
    // The callback is given up to a second after Retry and need not run inside the call. The count
    // also shows that it ran just once.
    Simulate(1.0f);
    EXPECT_EQ(started, 1);
}

TEST_F(SdkUtilitiesTest, LostConnectionPausesTheGameUntilRetryWithANetwork) {
    auto [checker, panel] = MakeChecker();
    int started = 0;
    checker->Init([&] { ++started; });
    EXPECT_EQ(started, 1); // online: the callback runs at once
    EXPECT_FALSE(panel->activeSelf());
    // Covers a periodic check with the network up, which must leave the time scale alone.
    Simulate(3.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    Online(false);
    Simulate(2.1f); // detected within one 2 s check
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(checker->_reachabilityText, "Not Reachable");

    engine::LogCapture log;
    // Retry looks at the network again each time, and an offline answer changes neither the pause
    // nor the panel.
    checker->OnRetry(); // still offline: stays paused
    EXPECT_TRUE(log.Contains("Internet Available False"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(panel->activeSelf());

    Online(true);
    Simulate(4.0f); // the network alone does not resume play
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    checker->OnRetry();
    EXPECT_TRUE(log.Contains("Internet Available True"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(checker->_reachabilityText, "Connected");
    // Retry after a loss during play resumes the game but must not run the start-up callback a
    // second time.
    EXPECT_EQ(started, 1);
}

TEST_F(SdkUtilitiesTest, ShippedCheckerPanelRetriesFromItsButton) {
    auto tmpl = engine::Resources::Load("SDK~Internet Checker");
    ASSERT_TRUE(tmpl);
    engine::GameObject* root = engine::Instantiate(tmpl);
    auto* checker = root->GetComponent<InternetChecker>();
    ASSERT_NE(checker, nullptr);
    ASSERT_TRUE(checker->_noInternetPanel);
    // The template ships with its panel hidden, so seeing it after Init is the work of the checker
    // and not of the resource.
    EXPECT_FALSE(checker->_noInternetPanel->activeSelf());
    Online(false);
    checker->Init({});
    Step();
    EXPECT_TRUE(checker->_noInternetPanel->activeSelf());
    Online(true);
    auto* button = engine::GameObject::Find("RetryButton")->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // Goes through the button's event and not OnRetry, so a broken link between button and checker
    // in the shipped resource fails here.
    button->onClick.Invoke();
    EXPECT_FALSE(checker->_noInternetPanel->activeSelf());
}

} // namespace
