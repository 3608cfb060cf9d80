#include "vehicles/guidance/Register.h"

#include "vehicles/guidance/CarText.h"
#include "vehicles/guidance/OffscreenIndicator.h"

#include "engine/core/TypeRegistry.h"

void RegisterGuidanceTypes() {
    using Quellin::Core::Singletons::SingletonBase;
    auto& r = engine::TypeRegistry::Instance();
    r.Component<CarText, engine::MonoBehaviour>("CarText")
        .CC_FIELD(CarText, carText)
        .CC_FIELD(CarText, carTrail)
        .CC_FIELD(CarText, scaleValue)
        .Method("ToggleCarText", &CarText::ToggleCarText)
        .Method("ChangeText", &CarText::ChangeText);
    r.Component<OffscreenIndicator, SingletonBase>("OffscreenIndicator").CC_FIELD(OffscreenIndicator, player);
}
