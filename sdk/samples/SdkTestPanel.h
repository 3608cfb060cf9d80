// SdkTestPanel: the driver of the SDK test scene. Each button calls one operation of the SDK
// facade (a rewarded video, the level analytics, the privacy page, the review request, the
// mediation debugger) and the status line says what came back. The facade lives in the
// loading scene; started directly, the panel says that it is missing.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <string>

namespace engine {
class Text;
}

namespace NimbrilSDK {
class NimbrilSdkManagerBase;
}

class SdkTestPanel : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> statusText;
    /// The level number the analytics buttons report.
    int levelNo = 1;

    void ShowRewarded();
    void LevelStart();
    void LevelComplete();
    void LevelFail();
    void OpenPrivacy();
    void RateUs();
    void OpenDebugger();

protected:
    void Start() override;

private:
    /// The live facade, or nullptr after saying so on the status line.
    NimbrilSDK::NimbrilSdkManagerBase* Sdk();
    void Show(const std::string& line);
};
