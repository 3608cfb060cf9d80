// The SDK's settings resource, its preference keys and its build settings.
#include "sdk/base/SDKBase.h"
#include "game/GameTypes.h"
#include "sdk/base/SDKPrefsHandler.h"
#include "sdk/modules/settings/SDKSettings.h"
#include "sdk/utilities/DurationText.h"
#include "sdk/utilities/SDKLogs.h"
#include "sdk/utilities/Tasks.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/scene/Register.h"
#include "tests/support/EngineTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace NimbrilSDK;
using NimbrilSDK::Base::SDKBase;
using NimbrilSDK::Base::SDKPrefsHandler;
using NimbrilSDK::Modules::Settings::SDKSettings;

namespace {

// Checks how the SDK picks up its settings, preferences and build values, with no game scene
// loaded. The fixture gives the engine an empty temporary asset root, and a test that needs a
// settings resource writes SDKSettings.json into it before the first call to
// SDKSettings::Instance(). That order matters, because the instance is shared and stays cached
// until ResetInstance, so a file written after the first read goes unnoticed. The fixture resets
// the instance on both sides of a test to keep one test's settings out of the next.
class SdkBaseTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Comes before the base set-up because Configure dereferences assets to name the asset
        // root.
        assets = std::make_unique<testsupport::TempDir>();
        std::filesystem::create_directories(assets->path() + "/resources");
        EngineTest::SetUp();
        SDKSettings::ResetInstance();
    }
    void TearDown() override {
        EngineTest::TearDown();
        SDKSettings::ResetInstance();
    }
    void Configure(engine::EngineConfig& config) override { config.assetRoots = {assets->path()}; }
    void RegisterTypes() override {
        EngineTest::RegisterTypes();
        engine::RegisterSceneTypes();
        RegisterGameTypes();
    }
    void WriteSettings(const std::string& json) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next line reads the settings.
        std::ofstream(assets->path() + "/resources/SDKSettings.json") << json;
    }
    std::unique_ptr<testsupport::TempDir> assets;
};

TEST_F(SdkBaseTest, FreshInstallReadsThePreferenceDefaults) {
    EXPECT_EQ(SDKPrefsHandler::SDKLevel(), 1);
    EXPECT_FALSE(SDKPrefsHandler::SDKGameInstalled());
    EXPECT_EQ(SDKPrefsHandler::SDKGameTime(), "");
    EXPECT_EQ(SDKPrefsHandler::SDKBackgroundTime(), "");
    // Written through the raw key on purpose: renaming the key in the handler would orphan values
    // already stored on a device, and this line would catch it.
    engine::PlayerPrefs::SetInt("SDK~GameInstalled", 7); // any non-zero value is true
    EXPECT_TRUE(SDKPrefsHandler::SDKGameInstalled());
}

TEST_F(SdkBaseTest, MissingSettingsGiveOneSharedInMemoryDefault) {
    SDKSettings& a = SDKSettings::Instance();
    EXPECT_TRUE(a.InternalLogs());
    EXPECT_TRUE(a.DeviceConsole());
    EXPECT_FALSE(a.RemoteConfigEnabled());
    EXPECT_FALSE(a.InternetRequired());
    EXPECT_FALSE(a.RewardedAdEnabled());
    EXPECT_FALSE(a.GameAnalyticsEnabled());
    EXPECT_FALSE(a.AdjustEnabled());
    // Changes a field through the first reference, so the checks below fail if a second call
    // builds a new object or hands out a copy.
    a._version = "9.9";
    EXPECT_EQ(&SDKSettings::Instance(), &a);
    EXPECT_EQ(SDKSettings::Instance().Version(), "9.9");
}

TEST_F(SdkBaseTest, SettingsResourceTurnsServicesOnByTheirIdentifiers) {
    WriteSettings(R"({"_version": "2.3", "_buildNumber": 7, "_internetRequired": true,
                      "_gameIds": {"RewardedVideoAdID": "rv-1", "GA_GameKey": "", "AdjustAppID": "adj"},
                      "_localServices": {"adFillRate": 0.5}})");
    const SDKSettings& s = SDKSettings::Instance();
    EXPECT_EQ(s.Version(), "2.3");
    EXPECT_EQ(s.BuildNumber(), 7);
    EXPECT_TRUE(s.InternetRequired());
    EXPECT_TRUE(s.RewardedAdEnabled());
    EXPECT_FALSE(s.GameAnalyticsEnabled()); // empty string: off, as if absent
    EXPECT_TRUE(s.AdjustEnabled());
    EXPECT_FLOAT_EQ(s.localServices().adFillRate, 0.5f);
}

TEST_F(SdkBaseTest, MalformedSettingsAreReportedAndTheDefaultsApply) {
    // The version is a number where the settings hold a string.
    WriteSettings(R"({"_version": 12})");
    engine::LogCapture log;
    EXPECT_EQ(SDKSettings::Instance().Version(), "1.0");
    EXPECT_GE(log.Count(engine::LogType::Error), 1);
}

TEST_F(SdkBaseTest, BuildSecretsAreEmptyByDefaultAndComeFromSettingsOrEnvironment) {
    // A value inherited from the shell would be returned in place of the empty default.
    unsetenv("NIMBRIL_APPLOVIN_SDK_KEY");
    unsetenv("NIMBRIL_KEYSTORE_PASS");
    EXPECT_EQ(SDKBase::AppLovinSDKKey(), "");
    EXPECT_EQ(SDKBase::KeyStorePass(), "");
    EXPECT_EQ(SDKBase::PrivacyPolicyURL(), "");
    // The reads above have already cached the default settings; without a reset the file written
    // next would be ignored.
    SDKSettings::ResetInstance();
    WriteSettings(R"({"_buildSettings": {"appLovinSdkKey": "from-settings"}})");
    EXPECT_EQ(SDKBase::AppLovinSDKKey(), "from-settings");
    // The environment wins over the settings file, which still says from-settings at this point.
    setenv("NIMBRIL_APPLOVIN_SDK_KEY", "from-env", 1);
    EXPECT_EQ(SDKBase::AppLovinSDKKey(), "from-env");
    // The environment belongs to the process, so the value would otherwise reach later tests.
    unsetenv("NIMBRIL_APPLOVIN_SDK_KEY");
}

TEST_F(SdkBaseTest, VersionOfDateHasNoLeadingZeros) {
    EXPECT_EQ(SDKSettings::VersionOfDate(2024, 8, 2), "24.8.2");
    EXPECT_EQ(SDKSettings::VersionOfDate(2025, 12, 18), "25.12.18");
    // The year is cut to its last two digits and printed as a number: 2105 gives 5, not 05 or 105.
    EXPECT_EQ(SDKSettings::VersionOfDate(2105, 1, 1), "5.1.1");
}

TEST_F(SdkBaseTest, PlacementTextAndIdColour) {
    EXPECT_STREQ(Data::PlacementText(Data::RewardedPlacementName::DoubleCoin), "DoubleCoin");
    EXPECT_STREQ(Data::PlacementText(Data::RewardedPlacementName::Multiplier), "Multiplier");
    EXPECT_EQ(Data::IDs::GetColor("").r, 1.0f);
    EXPECT_EQ(Data::IDs::GetColor("x").g, 1.0f);
    EXPECT_EQ(Data::IDs::GetColor("x").r, 0.0f);
}

TEST_F(SdkBaseTest, SdkLogsSwitchedOffDropEveryLevel) {
    engine::LogCapture log;
    Utilites::SDKLogs::ShowMessage("on");
    EXPECT_TRUE(log.Contains("<b><color=#22a7f0>SDK Log : </color></b>on", engine::LogType::Info));
    // Switched off after a message has already gone through, so the flag must be read on each call
    // and not once at start.
    SDKSettings::Instance()._sdkLogs = false;
    log.Clear();
    Utilites::SDKLogs::ShowMessage("m");
    Utilites::SDKLogs::ShowWarning("w");
    Utilites::SDKLogs::ShowError("e");
    EXPECT_TRUE(log.Entries().empty());
}

} // namespace
