// PrivacyPolicy: the SDK's own privacy dialog (resource "PrivacyPolicy"): the product name
// and build, and buttons to the publisher's terms-of-service and privacy-policy pages.
// Closing only hides it; it is kept for the next time.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace NimbrilSDK::Modules::Dialogs {

class PrivacyPolicy final : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Text> _contentText;
    engine::Ref<engine::Button> _termsOfServicesButton;
    engine::Ref<engine::Button> _privacyPolicyButton;

    /// "{product}\nBuild Version: {version} [{build}]".
    static std::string ContentText(const std::string& product, const std::string& version, int build);

    void OpenDialog();
    void CloseDialog();
    void OpenTermsOfServices();
    void OpenPrivacyPolicy();

protected:
    void Awake() override;

private:
    static void Open(const std::string& url, const char* what);
};

} // namespace NimbrilSDK::Modules::Dialogs
