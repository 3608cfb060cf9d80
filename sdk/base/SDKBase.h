// SDKBase: the SDK's build constants. The keys and passwords of the build are not written
// here: they are build settings, read from SDKSettings' _buildSettings or from the
// environment (NIMBRIL_APPLOVIN_SDK_KEY, NIMBRIL_KEYSTORE_ALIAS, NIMBRIL_KEYSTORE_PASS,
// NIMBRIL_PRIVACY_POLICY_URL, NIMBRIL_TERMS_OF_SERVICES_URL), empty when neither has them.
// None of them is ever logged.
#pragma once

#include <string>

namespace NimbrilSDK::Base {

class SDKBase {
public:
    static constexpr const char* SDK_Version = "24.8.2(MAX)";
    static constexpr const char* CompanyName = "Nimbril Lab";
    static constexpr const char* KeyStorePath =
        "Assets/__NimbrilSDK/EditorResources/NimbrilKeystore.keystore";

    static std::string PrivacyPolicyURL();
    static std::string TermsOfServicesURL();
    /// The ad network's account key (secret).
    static std::string AppLovinSDKKey();
    static std::string KeyStoreAlias();
    /// Secret.
    static std::string KeyStorePass();

    /// The environment variable when set and non-empty, else the settings value.
    static std::string BuildSetting(const char* environmentName, const std::string& settingsValue);
};

} // namespace NimbrilSDK::Base
