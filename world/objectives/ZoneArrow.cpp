#include "world/objectives/ZoneArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace objectives {

void HideZoneArrow(Transform* arrow) {
    if (!arrow) return;
    // The object covers the tweens of all its components (a bobbing tween animation too).
    Tween::Kill(arrow->gameObject());
    Tween::LocalMoveY(arrow, arrow->localPosition().y - kArrowDrop, kArrowSeconds).SetEase(Ease::InBack);
    Tween::Scale(arrow, 0.0f, kArrowSeconds).SetEase(Ease::InBack);
}

} // namespace objectives
