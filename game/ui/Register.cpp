#include "game/ui/Register.h"

#include "game/ui/UiManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void RegisterGameUiTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Component<UiManager, engine::MonoBehaviour>("UiManager")
        .CC_FIELD(UiManager, progressSlider)
        .CC_FIELD(UiManager, levelRewardText)
        .Method("UpdateLevelReward", &UiManager::UpdateLevelReward);
}
