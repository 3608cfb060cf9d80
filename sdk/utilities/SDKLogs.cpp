/*
 * Passes messages of three severities to the engine log through one shared function, which checks
 * the settings switch and adds the prefix.
 */
#include "sdk/utilities/SDKLogs.h"

#include "sdk/modules/settings/SDKSettings.h"

#include "engine/core/Log.h"

#include <string>

namespace NimbrilSDK::Utilites {

namespace {
void Write(engine::LogType type, std::string_view message) {
    // Tested before the strings are joined, so a silenced message costs no formatting here.
    if (!Modules::Settings::SDKSettings::Instance().InternalLogs()) return;
    engine::Debug::Write(type, std::string(SDKLogs::kPrefix) + std::string(message));
}
} // namespace

void SDKLogs::ShowMessage(std::string_view message) {
    Write(engine::LogType::Info, message);
}
void SDKLogs::ShowWarning(std::string_view message) {
    Write(engine::LogType::Warning, message);
}
void SDKLogs::ShowError(std::string_view message) {
    Write(engine::LogType::Error, message);
}

} // namespace NimbrilSDK::Utilites
