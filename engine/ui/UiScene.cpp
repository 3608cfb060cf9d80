/*
 * Flattens the active canvases into ordered lists of graphics and answers point queries against
 * them. Build lays out each root canvas, opens a layer for it and lets Walk fill that layer, then
 * sorts the layers. The ray casts read the layers and their graphics backwards, so what is drawn
 * last is hit first.
 */
#include "engine/ui/UiScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
// A canvas with no GraphicRaycaster still takes hits; only a disabled one turns them off.
bool TakesRaycasts(const Canvas* c) {
    auto* r = c->GetComponent<GraphicRaycaster>();
    return !r || r->enabled();
}
} // namespace

void UiScene::Build() {
    _layers.clear();
    Graphic::BeginPass();
    for (Canvas* c : Canvas::ActiveCanvases()) {
        if (!c->isActiveAndEnabled() || c->renderMode == CanvasRenderMode::WorldSpace || !c->isRootCanvas())
            continue;
        // Lays the canvas out and resolves every RectTransform reached through RectTransforms.
        c->UpdateLayout();
        // The raycast flag is read here, so switching a raycaster on or off shows after the next
        // Build.
        _layers.push_back({c, c->sortingOrder, TakesRaycasts(c), {}});
        int depth = 0;
        Walk(c->transform(), int(_layers.size()) - 1, depth, c->rectTransform() != nullptr);
    }
    // Sorting waits until the walks are over because Walk addresses layers by index. Being stable,
    // it keeps equal orders as found: a root at 0, its nested canvas at 0 and a second root at -1
    // end up as second root, root, nested.
    std::stable_sort(_layers.begin(), _layers.end(),
                     [](const UiLayer& a, const UiLayer& b) { return a.sortingOrder < b.sortingOrder; });
}

// The depth counter is shared by reference across the whole layer, while layer and resolved are
// copies, so a change to them reaches only this subtree.
void UiScene::Walk(Transform* t, int layer, int& depth, bool resolved) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // Elements under a plain Transform were not reached by the canvas's layout pass.
    auto* rt = CastTo<RectTransform>(t);
    // Once a plain Transform breaks the chain, each RectTransform below resolves itself, parents
    // before children.
    if (!rt)
        resolved = false;
    else if (!resolved)
        rt->Resolve();
    for (const auto& comp : go->components()) {
        auto* c = CastTo<Canvas>(comp.get());
        // The layer's own canvas is skipped; otherwise a root with overrideSorting would open a
        // second layer for itself.
        if (!c || c == _layers[size_t(layer)].canvas) continue;
        // A disabled nested canvas hides what it holds; an overriding one draws apart.
        if (!c->enabled()) return;
        if (c->overrideSorting) {
            _layers.push_back({c, c->sortingOrder, TakesRaycasts(c), {}});
            layer = int(_layers.size()) - 1;
            int nestedDepth = 0;
            for (const auto& g : go->components())
                if (auto* gr = CastTo<Graphic>(g.get()); gr && gr->enabled()) {
                    gr->SetDepth(nestedDepth++);
                    _layers[size_t(layer)].graphics.push_back(gr);
                }
            // The subtree counts from its own zero and leaves the outer depth untouched. Returning
            // afterwards keeps its graphics out of the outer layer.
            for (Transform* child : t->children())
                Walk(child, layer, nestedDepth, resolved);
            return;
        }
    }
    for (const auto& comp : go->components())
        if (auto* g = CastTo<Graphic>(comp.get()); g && g->enabled()) {
            g->SetDepth(depth++);
            _layers[size_t(layer)].graphics.push_back(g);
        }
    for (Transform* child : t->children())
        Walk(child, layer, depth, resolved);
}

std::vector<RaycastResult> UiScene::RaycastAll(Vector2 p) const {
    std::vector<RaycastResult> out;
    for (auto li = _layers.rbegin(); li != _layers.rend(); ++li) {
        if (!li->raycast) continue;
        for (auto gi = li->graphics.rbegin(); gi != li->graphics.rend(); ++gi) {
            Graphic* g = *gi;
            // These flags are read live, so a graphic disabled since Build is passed over although
            // it is still listed.
            if (!g->raycastTarget || !g->isActiveAndEnabled() || !g->Raycast(p)) continue;
            RaycastResult r;
            r.gameObject = g->gameObject();
            r.screenPosition = p;
            r.sortingOrder = li->sortingOrder;
            r.depth = g->depth();
            out.push_back(std::move(r));
        }
    }
    return out;
}

// Applies the same tests in the same order as RaycastAll but stops at the first hit; keep the two
// alike so that this stays equal to RaycastAll's first entry.
RaycastResult UiScene::Raycast(Vector2 p) const {
    for (auto li = _layers.rbegin(); li != _layers.rend(); ++li) {
        if (!li->raycast) continue;
        for (auto gi = li->graphics.rbegin(); gi != li->graphics.rend(); ++gi) {
            Graphic* g = *gi;
            if (!g->raycastTarget || !g->isActiveAndEnabled() || !g->Raycast(p)) continue;
            RaycastResult r;
            r.gameObject = g->gameObject();
            r.screenPosition = p;
            r.sortingOrder = li->sortingOrder;
            r.depth = g->depth();
            return r;
        }
    }
    return {};
}

} // namespace engine
