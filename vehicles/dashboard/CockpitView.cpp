/*
 * Walks the dashboard's hierarchy once at Awake, or again on request, and changes each object's
 * layer and shadow settings in place.
 */
#include "vehicles/dashboard/CockpitView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {
// Handles the object itself, then recurses into its children; an object without renderers still
// gets the layer and passes the walk on.
void MoveTree(Transform* t) {
    GameObject* go = t->gameObject();
    go->SetLayer(CockpitView::kLayer);
    for (MeshRenderer* mr : go->GetComponents<MeshRenderer>()) {
        mr->shadowCastingMode = ShadowCastingMode::Off;
        mr->receiveShadows = false;
    }
    for (SkinnedMeshRenderer* sr : go->GetComponents<SkinnedMeshRenderer>()) {
        sr->shadowCastingMode = ShadowCastingMode::Off;
        sr->receiveShadows = false;
    }
    for (Transform* child : t->children())
        MoveTree(child);
}
} // namespace

void CockpitView::Awake() {
    Apply();
}

void CockpitView::Apply() {
    MoveTree(transform());
}
