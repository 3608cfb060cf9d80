// CanvasGroup: settings for a whole subtree of UI. Its alpha multiplies the alpha of every
// graphic below it; interactable off makes the selectables below it ignore input;
// blocksRaycasts off lets pointer hits pass through its graphics to what lies beneath.
// Nested groups combine (alphas multiply, any "off" wins) unless a group ignores its parents.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Transform;

class CanvasGroup : public Behaviour {
public:
    /// 0 (invisible) .. 1.
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Groups above this one have no effect on its subtree.
    bool ignoreParentGroups = false;

    /// The product of the alphas of the enabled groups on t and above (up to a group that
    /// ignores its parents, or an overriding nested canvas).
    static float AlphaOf(const Transform* t);
    /// Whether no enabled group on t or above switches interaction off.
    static bool InteractableAt(const Transform* t);
    /// Whether no enabled group on t or above lets raycasts through.
    static bool BlocksRaycastsAt(const Transform* t);
};

} // namespace engine
