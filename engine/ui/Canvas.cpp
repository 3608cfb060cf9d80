/*
 * Keeps the list of enabled canvases in UiModule and fits the root ones to the window. OnEnable
 * adds a canvas and lays it out; OnDisable and the destructor take it off. Root, draw order and
 * scale are found by climbing the parent transforms on each call, so a reparented or disabled
 * canvas changes the next answer. UpdateLayout uses that scale to set the rectangle, then resolves
 * the hierarchy below it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<Canvas*>& Enabled() {
    return UiModule::Get().canvases;
}
} // namespace

Canvas::~Canvas() {
    std::erase(Enabled(), this);
}

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
}

void Canvas::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
    UpdateLayout();
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    // Returns a copy, so a loop such as ForceUpdateCanvases is not disturbed when the list itself
    // changes.
    return Enabled();
}

RectTransform* Canvas::rectTransform() const {
    return CastTo<RectTransform>(transform());
}

static Canvas* ParentCanvas(const Canvas* c) {
    // Starts above c, so a canvas is never its own parent. Inactive canvases are passed over,
    // which makes a canvas nested only under disabled ones a root.
    for (Transform* t = c->transform()->parent(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* p = CastTo<Canvas>(comp.get()); p && p->isActiveAndEnabled()) return p;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas(this) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(c))
        c = p;
    return const_cast<Canvas*>(c);
}

int Canvas::renderOrder() const {
    // The climb ends at the first overriding canvas: under a root of order 5, a plain canvas
    // inside an overriding one of order 20 draws at 20.
    if (overrideSorting) return sortingOrder;
    Canvas* p = ParentCanvas(this);
    return p ? p->renderOrder() : sortingOrder;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    auto* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    float s = scaler->ComputeScaleFactor(float(Screen::width()), float(Screen::height()));
    // UpdateLayout divides by this value, and a ConstantPixelSize scaler hands back its field
    // unchecked, so zero, negative and non-finite factors become 1 here.
    return std::isfinite(s) && s > 0.0f ? s : 1.0f;
}

float Canvas::referencePixelsPerUnit() const {
    const Canvas* root = rootCanvas();
    auto* scaler = root->GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() && scaler->referencePixelsPerUnit > 0.0f
               ? scaler->referencePixelsPerUnit
               : 100.0f;
}

void Canvas::UpdateLayout() {
    if (renderMode == CanvasRenderMode::WorldSpace || !isActiveAndEnabled() || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    int w = Screen::width(), h = Screen::height();
    // For a 540 × 960 window and a 1080 × 1920 reference, s is 0.5, the size becomes 1080 × 1920
    // units and the centre (270, 480) pixels.
    float s = scaleFactor();
    // Only the values that differ are written: a change of size re-lays out the subtree.
    Vector2 size(float(w) / s, float(h) / s);
    if (!(rt->anchorMin() == Vector2::zero())) rt->SetAnchorMin(Vector2::zero());
    if (!(rt->anchorMax() == Vector2::zero())) rt->SetAnchorMax(Vector2::zero());
    if (!(rt->pivot() == Vector2(0.5f, 0.5f))) rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta().x != size.x || rt->sizeDelta().y != size.y) rt->SetSizeDelta(size);
    Vector3 scale(s, s, s);
    if (rt->localScale().x != s || rt->localScale().y != s || rt->localScale().z != s)
        rt->SetLocalScale(scale);
    // With the pivot in the middle, placing it at half the window puts the lower left corner at
    // the world origin.
    Vector3 centre(float(w) * 0.5f, float(h) * 0.5f, 0.0f);
    if (rt->position() != centre) rt->SetPosition(centre);
    if (rt->rotation() != Quaternion::identity()) rt->SetRotation(Quaternion::identity());
    rt->ResolveHierarchy();
    _laidOutWidth = w;
    _laidOutHeight = h;
    _laidOutScale = s;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : ActiveCanvases())
        c->UpdateLayout();
}

} // namespace engine
