#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Walks the enabled groups from t upwards, as far as they apply: a group that ignores its
// parents ends the walk after itself, and so does an overriding nested canvas.
template <class F> void ForEachGroup(const Transform* t, F&& f) {
    for (; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        bool stop = false;
        for (const auto& c : go->components()) {
            if (auto* g = CastTo<CanvasGroup>(c.get())) {
                if (!g->enabled()) continue;
                if (!f(*g)) return;
                if (g->ignoreParentGroups) stop = true;
            } else if (auto* canvas = CastTo<Canvas>(c.get())) {
                if (canvas->enabled() && canvas->overrideSorting) stop = true;
            }
        }
        if (stop) return;
    }
}
} // namespace

float CanvasGroup::AlphaOf(const Transform* t) {
    float a = 1.0f;
    ForEachGroup(t, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const Transform* t) {
    bool ok = true;
    ForEachGroup(t, [&](const CanvasGroup& g) {
        ok = g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform* t) {
    bool ok = true;
    ForEachGroup(t, [&](const CanvasGroup& g) {
        ok = g.blocksRaycasts;
        return ok;
    });
    return ok;
}

} // namespace engine
