#include "vehicles/guidance/CarText.h"

#include "engine/core/TypeRegistry.h"

void CarText::ToggleCarText(const std::string& t) {
    if (carTrail) carTrail->SetActive(!t.empty());
    if (!t.empty()) ChangeText(t);
}

void CarText::ChangeText(const std::string& t) {
    text = t;
    engine::Component* label = carText.get();
    const engine::TypeInfo* info = label ? engine::TypeRegistry::Instance().Of(*label) : nullptr;
    const engine::FieldInfo* field = info ? info->FindField("text") : nullptr;
    if (field && field->type->kind == engine::FieldKind::String)
        *static_cast<std::string*>(field->address(label)) = t;
}
