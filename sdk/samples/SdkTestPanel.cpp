/*
 * Runs manual checks of the SDK from a set of buttons and writes what was done to a status line
 * and the engine log. Every handler first asks Sdk() for the manager; when there is none, Sdk()
 * has already put up the message and the handler just returns. Most handlers report as soon as
 * their call returns, while the rewarded video reports its ending later, through one of two
 * callbacks.
 */
#include "sdk/samples/SdkTestPanel.h"

#include "sdk/NimbrilSdkManagerBase.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

using NimbrilSDK::NimbrilSdkManagerBase;

void SdkTestPanel::Start() {
    Show(NimbrilSdkManagerBase::Instance() ? "SDK ready: press a button"
                                           : "No SDK manager: start the game from the loading scene");
}

void SdkTestPanel::Show(const std::string& line) {
    // The text is optional: without it the line still reaches the log.
    if (statusText) statusText->text = line;
    engine::Debug::Log("SDK test: " + line);
}

NimbrilSdkManagerBase* SdkTestPanel::Sdk() {
    NimbrilSdkManagerBase* sdk = NimbrilSdkManagerBase::Instance();
    if (!sdk) Show("No SDK manager: start the game from the loading scene");
    return sdk;
}

void SdkTestPanel::ShowRewarded() {
    auto* sdk = Sdk();
    if (!sdk) return;
    if (!sdk->IsRewardedVideoAvailable()) {
        Show("No rewarded video loaded yet");
        return;
    }
    // The callbacks can run after the panel is gone, so they hold a checked reference instead of
    // using this.
    engine::Ref<SdkTestPanel> self(this);
    sdk->ShowRewardedVideoAd(
        NimbrilSDK::Data::RewardedPlacementName::DoubleCoin,
        [self] {
            if (self) self->Show("Rewarded video watched: reward granted");
        },
        [self] {
            if (self) self->Show("Rewarded video not completed: no reward");
        });
}

void SdkTestPanel::LevelStart() {
    if (auto* sdk = Sdk()) {
        // Pressing the button does not advance levelNo: with the default of 1 the line reads
        // "Level 1 start reported" each time.
        sdk->GameStartAnalytics(levelNo);
        Show("Level " + std::to_string(levelNo) + " start reported");
    }
}

void SdkTestPanel::LevelComplete() {
    if (auto* sdk = Sdk()) {
        sdk->GameCompleteAnalytics(levelNo);
        Show("Level " + std::to_string(levelNo) + " complete reported");
    }
}

void SdkTestPanel::LevelFail() {
    if (auto* sdk = Sdk()) {
        sdk->GameFailAnalytics(levelNo);
        Show("Level " + std::to_string(levelNo) + " fail reported");
    }
}

void SdkTestPanel::OpenPrivacy() {
    if (auto* sdk = Sdk()) {
        sdk->ShowPrivacyPolicy();
        Show("Privacy policy shown");
    }
}

void SdkTestPanel::RateUs() {
    if (auto* sdk = Sdk()) {
        sdk->ShowRateUs();
        Show("Review requested");
    }
}

void SdkTestPanel::OpenDebugger() {
    if (auto* sdk = Sdk()) {
        sdk->ShowMaxDebugger();
        Show("Mediation debugger opened");
    }
}
