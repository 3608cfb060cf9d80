/*
 * Moves the hint onto its target in each late update, searching by name again for as long as the
 * target is missing.
 */
#include "game/onboarding/HintPointer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void HintPointer::Start() {
    if (engine::GameObject* found = engine::GameObject::Find(targetName))
        _target = engine::Ref<engine::Transform>(found->transform());
}

void HintPointer::LateUpdate() {
    // The target may be switched on in the same step that shows the hint.
    if (!_target) Start();
    if (!_target) {
        if (!_reported) {
            _reported = true;
            engine::Debug::LogWarning("HintPointer '" + name() + "': no object named '" + targetName +
                                      "' to point at; the hint stays where it was authored");
        }
        return;
    }
    // The position is set afresh before the offset is added; otherwise the offset would pile up
    // frame by frame. Without a RectTransform the offset is not applied.
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    transform()->SetPosition(_target->position());
    if (rect) rect->SetAnchoredPosition(rect->anchoredPosition() + offset);
}
