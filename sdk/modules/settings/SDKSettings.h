// SDKSettings: the publisher SDK's configuration for this game, the JSON resource
// "SDKSettings" (assets/resources/SDKSettings.json). Read-only at run time. A missing
// resource is not an error: the defaults below apply (logs and console on, remote config
// off, internet not required, every service off since every identifier is empty). A
// malformed one is logged by the loader and the defaults apply as well.
//
// The local stand-ins of the outside services take their tunables from _localServices; the
// keys and passwords of the build come from _buildSettings or the environment (SDKBase).
#pragma once

#include "sdk/data/SDKData.h"

#include <memory>
#include <string>

namespace NimbrilSDK::Modules::Settings {

/// Tunables of the local service stand-ins (not part of a vendor build).
struct LocalServices {
    /// "" = ask the system (a default route present), "online" or "offline" (tests).
    std::string reachability;
    /// Seconds the local ad network takes to load a rewarded video; >= 0.
    float adLoadLatency = 1.0f;
    /// Share of ad loads that get a video, 0..1.
    float adFillRate = 1.0f;
    /// Seconds a rewarded video lasts; closing it earlier gives no reward.
    float adDuration = 5.0f;
    /// Seconds after the start during which the video cannot be closed.
    float adSkipForbidden = 3.0f;
    /// Remote configuration source: "" = remote-config.json in the data folder, else an
    /// http:// or https:// address.
    std::string remoteConfigUrl;
    /// Seconds before a remote-configuration fetch gives up; > 0.
    float remoteConfigTimeout = 5.0f;
};

/// Keys and addresses of the build. Empty by default; an environment variable of the same
/// name in upper case with the prefix NIMBRIL_ (NIMBRIL_APPLOVIN_SDK_KEY) takes precedence.
struct BuildSettings {
    std::string appLovinSdkKey;
    std::string keyStoreAlias;
    std::string keyStorePass;
    std::string privacyPolicyUrl;
    std::string termsOfServicesUrl;
};

class SDKSettings {
public:
    static constexpr const char* AssetName = "SDKSettings";
    static constexpr const char* AssetPath = "Assets/__NimbrilSDK/Resources";
    static constexpr const char* AssetExtension = ".asset";

    /// The settings, loaded on first use and kept for the life of the process; never null.
    static SDKSettings& Instance();
    /// Forgets the cached settings so the next Instance() loads again (tests, tools).
    static void ResetInstance();
    /// Replaces the cached settings (tests).
    static void SetInstance(std::shared_ptr<SDKSettings> settings);

    const std::string& Version() const { return _version; }
    int BuildNumber() const { return _buildNumber; }
    const std::string& Platform() const { return _gameIds.Platform; }
    const std::string& BundleID() const { return _gameIds.BundleID; }
    bool RemoteConfigEnabled() const { return _remoteConfigEnabled; }
    bool InternalLogs() const { return _sdkLogs; }
    bool DeviceConsole() const { return _deviceConsole; }
    bool MaxMediationDebugger() const { return _maxMediationDebugger; }
    bool InternetRequired() const { return _internetRequired; }
    const Data::IDs& GameIDs() const { return _gameIds; }
    bool RewardedAdEnabled() const { return !_gameIds.RewardedVideoAdID.empty(); }
    bool GameAnalyticsEnabled() const { return !_gameIds.GA_GameKey.empty(); }
    bool AdjustEnabled() const { return !_gameIds.AdjustAppID.empty(); }
    const LocalServices& localServices() const { return _localServices; }
    const BuildSettings& buildSettings() const { return _buildSettings; }

    /// Copies the SDK-log switch into the game-analytics service's logging switches.
    void SetLogLevel();
    /// Sets the version to today's local date as "y.M.d" (24.8.2) and asks for a project update.
    void SetByDate();
    /// The "y.M.d" text of a date (year 2024 → 24, no leading zeros).
    static std::string VersionOfDate(int year, int month, int day);

    std::string _version = "1.0";
    int _buildNumber = 1;
    Data::Orientation _orientation = Data::Orientation::Portrait;
    bool _applyKeystore = false;
    bool _remoteConfigEnabled = false;
    bool _sdkLogs = true;
    bool _deviceConsole = true;
    bool _maxMediationDebugger = false;
    bool _internetRequired = false;
    Data::IDs _gameIds;
    LocalServices _localServices;
    BuildSettings _buildSettings;
    /// The game-analytics logging switches that SetLogLevel writes.
    bool gaInfoLogEditor = true, gaInfoLogBuild = true, gaVerboseLogBuild = true;
};

} // namespace NimbrilSDK::Modules::Settings
