// Remote values through the facade: read early and answered once the fetch has ended, the
// default after a failed fetch, the zero value while the feature is off.
#include "app/GameModules.h"
#include "sdk/NimbrilSdkManagerBase.h"
#include "sdk/modules/settings/SDKSettings.h"

#include "services/ads/AdNetwork.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/platform/Platform.h"

#include "engine/scene/SceneManager.h"
#include "engine/tween/Register.h"
#include "tests/support/EngineTest.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

using namespace NimbrilSDK;
using NimbrilSDK::Modules::Settings::SDKSettings;

namespace {

// Each test writes its config file or changes the settings after SetUp and before it loads scene
// 0, where the SDK starts. The fixture's pointer and the installed SDKSettings instance are one
// object, so a change through settings reaches the SDK.
class RemoteConfigTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        services::AdNetwork::Reset();
        // Pins the network as reachable, so the result does not depend on the machine running the
        // test.
        services::Platform::SetReachabilityOverride(
            services::NetworkReachability::ReachableViaLocalAreaNetwork);
        settings = std::make_shared<SDKSettings>();
        settings->_deviceConsole = false;
        settings->_remoteConfigEnabled = true;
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
    /// Steps frames until the task completes; the fetch itself runs on a worker thread in
    /// real time.
    template <class T> void StepUntil(const engine::Task<T>& task) {
        // The limit is real time because game time does not drive the worker thread, and the short
        // sleep leaves that thread room to run. After 5 s the loop gives up without failing, so
        // callers must assert IsCompleted themselves before they read the result.
        auto start = std::chrono::steady_clock::now();
        while (!task.IsCompleted() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::shared_ptr<SDKSettings> settings;
};

TEST_F(RemoteConfigTest, AnEarlyReadIsAnsweredOnceTheFetchHasEnded) {
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the scene loads.
    std::ofstream(dataDir->File("remote-config.json")) << R"({"speed": 5, "ratio": 0.25, "title": "City"})";
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    auto speed = Sdk()->GetRemoteConfigValue<float>("speed", 1.0f); // before the analytics service is up
    auto ratio = Sdk()->GetRemoteConfigValue<float>("ratio", 1.0f);
    auto title = Sdk()->GetRemoteConfigValue<std::string>("title", "none");
    auto absent = Sdk()->GetRemoteConfigValue<bool>("absent", true);
    EXPECT_FALSE(speed.IsCompleted());
    // This is the last of the four requests, so the earlier ones are expected to be answered by
    // the time it is.
    StepUntil(absent);
    ASSERT_TRUE(speed.IsCompleted());
    EXPECT_FLOAT_EQ(speed.Result(), 5.0f);
    EXPECT_FLOAT_EQ(ratio.Result(), 0.25f);
    EXPECT_EQ(title.Result(), "City");
    // The key is not in the file, so true can only be the default passed in; a zero value would be
    // false.
    EXPECT_TRUE(absent.Result());
}

TEST_F(RemoteConfigTest, AFailedFetchYieldsTheDefault) {
    // The text breaks off after the key, so the fallback also shows that nothing is taken from a
    // partly readable file.
    std::ofstream(dataDir->File("remote-config.json")) << R"({"title": )"; // bad JSON
    // Capturing starts before the scene loads, so warnings logged during start-up are caught too.
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    auto title = Sdk()->GetRemoteConfigValue<std::string>("title", "fallback");
    StepUntil(title);
    ASSERT_TRUE(title.IsCompleted());
    EXPECT_EQ(title.Result(), "fallback");
    EXPECT_TRUE(log.Contains("Remote Config not ready yet!", engine::LogType::Warning));
    EXPECT_TRUE(log.Contains("FetchComplete was unsuccessful", engine::LogType::Warning));
}

TEST_F(RemoteConfigTest, SwitchedOffYieldsTheZeroValue) {
    settings->_remoteConfigEnabled = false;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    engine::LogCapture log;
    auto flag = Sdk()->GetRemoteConfigValue<bool>("bonus", true);
    // No frame is stepped: with the feature off the task comes back already completed.
    ASSERT_TRUE(flag.IsCompleted());
    // The default asked for is true, so false tells the zero value apart from the default.
    EXPECT_FALSE(flag.Result());
    EXPECT_TRUE(log.Contains("not enabled in SDK Settings", engine::LogType::Error));
}

} // namespace
