// SDKPrefsHandler: typed accessors over the preference store for the SDK's own keys, all
// beginning "SDK~". Every read and write goes to the store at once; an absent key reads as
// the default named below.
#pragma once

#include <string>

namespace NimbrilSDK::Base {

class SDKPrefsHandler {
public:
    static constexpr const char* _SDKGameInstalled = "SDK~GameInstalled";
    static constexpr const char* _SDKGameTime = "SDK~GameTime";
    static constexpr const char* _SDKLevel = "SDK~Level";
    static constexpr const char* _SDKBackgroundTime = "SDK~BackgroundTime";

    /// Stored as 1 or 0; any non-zero value reads as true. Default false.
    static bool SDKGameInstalled();
    static void SetSDKGameInstalled(bool value);
    /// The accumulated play time as duration text ("00:05:23", "1.02:03:04"). Default "".
    static std::string SDKGameTime();
    static void SetSDKGameTime(const std::string& value);
    /// The last reported level. Default 1.
    static int SDKLevel();
    static void SetSDKLevel(int value);
    /// Default "".
    static std::string SDKBackgroundTime();
    static void SetSDKBackgroundTime(const std::string& value);
};

} // namespace NimbrilSDK::Base
