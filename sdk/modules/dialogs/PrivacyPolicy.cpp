/*
 * Fills the privacy dialog and connects its buttons in Awake, then shows and hides it by switching
 * its game object on and off. Both page buttons go through Open, which reports a failed launch in
 * the SDK log.
 */
#include "sdk/modules/dialogs/PrivacyPolicy.h"

#include "sdk/base/SDKBase.h"
#include "sdk/modules/settings/SDKSettings.h"
#include "sdk/utilities/SDKLogs.h"

#include "services/platform/Platform.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace NimbrilSDK::Modules::Dialogs {

std::string PrivacyPolicy::ContentText(const std::string& product, const std::string& version, int build) {
    return product + "\nBuild Version: " + version + " [" + std::to_string(build) + "]";
}

void PrivacyPolicy::Awake() {
    // Each widget reference may be unset; the dialog then works without that part.
    if (_closeButton) _closeButton->onClick.AddListener(this, &PrivacyPolicy::CloseDialog);
    const auto& settings = Settings::SDKSettings::Instance();
    if (_contentText)
        _contentText->text =
            ContentText(engine::Application::productName(), settings.Version(), settings.BuildNumber());
    if (_termsOfServicesButton)
        _termsOfServicesButton->onClick.AddListener(this, &PrivacyPolicy::OpenTermsOfServices);
    if (_privacyPolicyButton)
        _privacyPolicyButton->onClick.AddListener(this, &PrivacyPolicy::OpenPrivacyPolicy);
}

void PrivacyPolicy::OpenDialog() {
    gameObject()->SetActive(true);
}
void PrivacyPolicy::CloseDialog() {
    gameObject()->SetActive(false);
}

// what only names the page in the log line, as in "Cannot open the privacy-policy page"; url is
// passed on as it is, even when empty, and the platform's answer decides.
void PrivacyPolicy::Open(const std::string& url, const char* what) {
    std::string error;
    if (!services::Platform::OpenURL(url, &error))
        Utilites::SDKLogs::ShowError(std::string("SDK~Cannot open the ") + what + " page: " + error);
}

void PrivacyPolicy::OpenTermsOfServices() {
    Open(Base::SDKBase::TermsOfServicesURL(), "terms-of-service");
}
void PrivacyPolicy::OpenPrivacyPolicy() {
    Open(Base::SDKBase::PrivacyPolicyURL(), "privacy-policy");
}

} // namespace NimbrilSDK::Modules::Dialogs
