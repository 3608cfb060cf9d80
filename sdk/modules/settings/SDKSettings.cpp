/*
 * Holds the one shared settings object, loaded on first use, and fills in the log switches and the
 * date-based version of a settings object.
 */
#include "sdk/modules/settings/SDKSettings.h"

#include "sdk/utilities/SDKLogs.h"

#include "engine/scene/Resources.h"

#include <ctime>

namespace NimbrilSDK::Modules::Settings {

namespace {
std::shared_ptr<SDKSettings>& Cached() {
    static std::shared_ptr<SDKSettings> instance;
    return instance;
}
} // namespace

SDKSettings& SDKSettings::Instance() {
    auto& cached = Cached();
    if (cached) return *cached;
    // The loader logs a malformed file; an absent one is the in-memory defaults.
    cached = engine::Resources::LoadRecord<SDKSettings>(AssetName);
    // The defaults are cached as well, so a missing resource is not looked up again until
    // ResetInstance.
    if (!cached) cached = std::make_shared<SDKSettings>();
    return *cached;
}

// References obtained from Instance() must not be kept across this call, as the cache may hold the
// last owner.
void SDKSettings::ResetInstance() {
    Cached().reset();
}

void SDKSettings::SetInstance(std::shared_ptr<SDKSettings> settings) {
    Cached() = std::move(settings);
}

void SDKSettings::SetLogLevel() {
    gaInfoLogEditor = _sdkLogs;
    gaInfoLogBuild = _sdkLogs;
    gaVerboseLogBuild = _sdkLogs;
}

std::string SDKSettings::VersionOfDate(int year, int month, int day) {
    return std::to_string(year % 100) + "." + std::to_string(month) + "." + std::to_string(day);
}

void SDKSettings::SetByDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 7 stand for August 2024.
    _version = VersionOfDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    Utilites::SDKLogs::ShowMessage("Please Update Project to apply changes in Player Settings!");
}

} // namespace NimbrilSDK::Modules::Settings
