// NimbrilSdkManager: the SDK manager of the loading scene, with its widgets: the version
// text, the loading bar (an Image filled by LoadProgress) and the percentage text
// ("Loading   42%"). Each widget is optional. The widgets stop updating once the game
// scene has been let in.
#pragma once

#include "sdk/NimbrilSdkManagerBase.h"

#include "engine/core/EventList.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace NimbrilSDK {

class NimbrilSdkManager : public NimbrilSdkManagerBase {
public:
    engine::Ref<engine::Text> _versionText;
    engine::Ref<engine::Image> _loadingBarFill;
    engine::Ref<engine::Text> _loadingText;
    /// Runs when loading has finished, right before the game scene activates.
    engine::EventList _loadCallback;

    /// "Loading   {0}%" of a fill amount: ×100, rounded to the nearest, ties to even.
    static std::string PercentageText(float fillAmount);

protected:
    void Start() override;
    void Update() override;
    void LoadCallback() override;

private:
    void SetLoadingProgress();
    void SetLoadingPercentage();
};

} // namespace NimbrilSDK
