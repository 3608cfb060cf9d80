/*
 * Fixes the key, stored type and default of each SDK preference in one getter and setter pair, so
 * callers need not repeat them.
 */
#include "sdk/base/SDKPrefsHandler.h"

#include "engine/core/PlayerPrefs.h"

namespace NimbrilSDK::Base {

using engine::PlayerPrefs;

bool SDKPrefsHandler::SDKGameInstalled() {
    return PlayerPrefs::GetInt(_SDKGameInstalled, 0) != 0;
}
void SDKPrefsHandler::SetSDKGameInstalled(bool value) {
    PlayerPrefs::SetInt(_SDKGameInstalled, value ? 1 : 0);
}
std::string SDKPrefsHandler::SDKGameTime() {
    return PlayerPrefs::GetString(_SDKGameTime, "");
}
void SDKPrefsHandler::SetSDKGameTime(const std::string& value) {
    PlayerPrefs::SetString(_SDKGameTime, value);
}
// A fresh install and a stored level 1 read the same. AnalyticsHandler writes the value when a
// level starts or completes.
int SDKPrefsHandler::SDKLevel() {
    return PlayerPrefs::GetInt(_SDKLevel, 1);
}
void SDKPrefsHandler::SetSDKLevel(int value) {
    PlayerPrefs::SetInt(_SDKLevel, value);
}
std::string SDKPrefsHandler::SDKBackgroundTime() {
    return PlayerPrefs::GetString(_SDKBackgroundTime, "");
}
void SDKPrefsHandler::SetSDKBackgroundTime(const std::string& value) {
    PlayerPrefs::SetString(_SDKBackgroundTime, value);
}

} // namespace NimbrilSDK::Base
