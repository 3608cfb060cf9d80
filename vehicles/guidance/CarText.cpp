#include "vehicles/guidance/CarText.h"

#include "engine/core/TypeRegistry.h"

void CarText::ToggleCarText(const std::string& t) {
    if (carTrail) carTrail->SetActive(!t.empty());
    if (!t.empty()) ChangeText(t);
}

void CarText::ChangeText(const std::string& t) {
    if (!carText) return;
    carText->SetLocalScale(engine::Vector3::one() * scaleValue);
    if (carText->childCount() == 0) return;
    for (const auto& c : carText->GetChild(0)->gameObject()->components()) {
        const engine::TypeInfo* info = engine::TypeRegistry::Instance().Of(*c);
        const engine::FieldInfo* field = info ? info->FindField("text") : nullptr;
        if (field && field->type->kind == engine::FieldKind::String) {
            *static_cast<std::string*>(field->address(c.get())) = t;
            return;
        }
    }
}
