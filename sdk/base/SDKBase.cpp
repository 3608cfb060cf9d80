/*
 * Resolves each build setting at the moment it is asked for, with the environment taking
 * precedence over SDKSettings; nothing is cached here, so a changed variable shows on the next
 * call.
 */
#include "sdk/base/SDKBase.h"

#include "sdk/modules/settings/SDKSettings.h"

#include <cstdlib>

namespace NimbrilSDK::Base {

using Modules::Settings::SDKSettings;

std::string SDKBase::BuildSetting(const char* environmentName, const std::string& settingsValue) {
    const char* env = std::getenv(environmentName);
    // getenv gives null for an unset name, so the pointer is tested before its first character; a
    // variable set to nothing also falls back to the settings.
    return env && *env ? std::string(env) : settingsValue;
}

std::string SDKBase::PrivacyPolicyURL() {
    return BuildSetting("NIMBRIL_PRIVACY_POLICY_URL",
                        SDKSettings::Instance().buildSettings().privacyPolicyUrl);
}
std::string SDKBase::TermsOfServicesURL() {
    return BuildSetting("NIMBRIL_TERMS_OF_SERVICES_URL",
                        SDKSettings::Instance().buildSettings().termsOfServicesUrl);
}
std::string SDKBase::AppLovinSDKKey() {
    return BuildSetting("NIMBRIL_APPLOVIN_SDK_KEY", SDKSettings::Instance().buildSettings().appLovinSdkKey);
}
std::string SDKBase::KeyStoreAlias() {
    return BuildSetting("NIMBRIL_KEYSTORE_ALIAS", SDKSettings::Instance().buildSettings().keyStoreAlias);
}
std::string SDKBase::KeyStorePass() {
    return BuildSetting("NIMBRIL_KEYSTORE_PASS", SDKSettings::Instance().buildSettings().keyStorePass);
}

} // namespace NimbrilSDK::Base
