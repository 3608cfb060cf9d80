/*
 * Runs the UI's part of each frame on state kept in the engine's UiModule. InstallUi creates that
 * state and the hooks: one rebuilds the scene and feeds polled pointer samples to the router, a
 * later one rebuilds the scene again and turns its graphics into a draw list. The EventSystem
 * queries read the same router and scene. The state is null after shutdown, so the hooks and
 * queries test it first.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiScene.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using UiState = UiFrameState;

UiModule& Module() {
    return UiModule::Get();
}

std::unique_ptr<UiState>& State() {
    return Module().frame;
}

// Chosen anew on each call, so a replaced source is used from the next poll on.
PointerSource& Source() {
    UiModule& m = Module();
    if (m.customSource) return *m.customSource;
    return m.input;
}

std::vector<EventSystem*>& EventSystems() {
    return Module().eventSystems;
}

// The scene is built first so that the samples are tested against the current layout. The sample
// buffer is reused between frames and must be emptied before polling.
void RoutePointers(UiState& s) {
    s.scene.Build();
    s.samples.clear();
    Source().Poll(s.samples);
    s.router.Process(s.samples, s.scene, EventSystem::dragThreshold(), Time::unscaledTime());
}

void Draw(UiState& s) {
    // Through the render back end; a headless one takes the list only when it records it.
    RenderBackend* backend = CurrentRenderBackend();
    if (!backend || !backend->wantsUi()) return;
    // Built again because hooks between pointer routing and rendering can move, add or remove
    // elements.
    s.scene.Build();
    s.drawList.Clear();
    for (const UiLayer& layer : s.scene.layers()) {
        UiMeshContext ctx;
        ctx.pixelScale = layer.canvas->scaleFactor();
        ctx.referencePixelsPerUnit = layer.canvas->referencePixelsPerUnit();
        for (Graphic* g : layer.graphics) {
            RectTransform* rt = g->rectTransform();
            if (!rt) continue;
            Color c = g->drawColor();
            // Group alpha scales the graphic's own: 0.8 under a group at 0.5 draws at 0.4. At zero
            // or below, the mesh is not even built.
            c.a *= CanvasGroup::AlphaOf(g->transform());
            if (c.a <= 0.0f) continue;
            ctx.color = c;
            // One scratch mesh serves every graphic, and its vertices are moved to screen space in
            // place, so it has to start empty each time.
            s.mesh.Clear();
            g->PopulateMesh(s.mesh, ctx);
            if (s.mesh.indices.empty()) continue;
            // Local (pivot-relative) to screen pixels.
            Matrix4x4 m = rt->localToWorldMatrix();
            for (UiVertex& v : s.mesh.vertices) {
                Vector3 p = m.MultiplyPoint3x4({v.position.x, v.position.y, 0.0f});
                // Each vertex is rounded on its own, halves away from zero: x = 10.4 becomes 10
                // and 10.5 becomes 11. A quad's size can therefore change by a pixel.
                v.position = layer.canvas->pixelPerfect ? Vector2(std::round(p.x), std::round(p.y))
                                                        : Vector2(p.x, p.y);
            }
            s.drawList.Append(s.mesh.vertices, s.mesh.indices, s.mesh.texture);
        }
    }
    backend->DrawUi(s.drawList, Screen::width(), Screen::height());
}

} // namespace

UiModule& UiModule::Get() {
    return Engine::Get().Module<UiModule>();
}

void InstallUi(Engine& engine) {
    // Installing again on the same running engine replaces the hooks.
    UiModule& m = engine.Module<UiModule>();
    auto& hooks = m.hooks;
    // Without this, a second install would route the pointers and draw twice per frame.
    for (int id : hooks)
        engine.RemoveHook(id);
    hooks.clear();

    // The hooks below look the state up when they run instead of capturing it, so they pick up
    // whichever one is current.
    State() = std::make_unique<UiState>();
    detail::ResetTriggers2D();
    hooks.push_back(engine.AddHook(EnginePhase::PlatformEvents, 20, [] {
        if (auto& s = State()) RoutePointers(*s);
    }));
    hooks.push_back(engine.AddHook(EnginePhase::FixedStep, 60, [] { detail::StepTriggers2D(); }));
    hooks.push_back(engine.AddHook(EnginePhase::AfterUpdate, 60, [] { detail::AdvanceCrossFades(); }));
    hooks.push_back(engine.AddHook(EnginePhase::Render, 100, [] {
        if (auto& s = State()) Draw(*s);
    }));
    hooks.push_back(engine.AddHook(EnginePhase::Shutdown, 100, [] {
        State().reset();
        detail::ResetTriggers2D();
        // Forgets the ids so that a later install does not try to remove hooks by stale numbers.
        Module().hooks.clear();
    }));
}

// The module takes ownership and destroys the previous custom source here, so references to the
// old one must not be kept.
void SetUiPointerSource(std::unique_ptr<PointerSource> source) {
    Module().customSource = std::move(source);
}

namespace detail {

// With a frame state present this returns the scene as it stands, without a new layout.
const UiScene& CurrentUiScene() {
    if (auto& s = State()) return s->scene;
    return RebuildUiScene();
}

// Rebuilds the very scene the frame hooks use, or a separate one in the module when no frame state
// exists. The next build overwrites what the returned reference shows.
const UiScene& RebuildUiScene() {
    UiScene& scene = State() ? State()->scene : Module().standalone;
    scene.Build();
    return scene;
}

} // namespace detail

// ---- EventSystem ----

EventSystem::~EventSystem() {
    // The list holds raw pointers, so the destructor removes this one even if OnDisable did not
    // run.
    std::erase(EventSystems(), this);
}

void EventSystem::OnEnable() {
    // Erasing first avoids a duplicate and moves a re-enabled system to the back, where current()
    // looks.
    std::erase(EventSystems(), this);
    EventSystems().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(EventSystems(), this);
}

// The latest enabled wins: after enabling A then B it is B, and disabling B gives A again.
EventSystem* EventSystem::current() {
    return EventSystems().empty() ? nullptr : EventSystems().back();
}

// A negative setting counts as 0; with no event system the threshold is 10 pixels.
int EventSystem::dragThreshold() {
    EventSystem* es = current();
    return es ? std::max(0, es->pixelDragThreshold) : 10;
}

// Reads the hits the router stored for its pointers; no new ray cast is made.
bool EventSystem::IsPointerOverGameObject() {
    auto& s = State();
    if (!s) return false;
    for (const PointerEventData* p : s->router.pointers())
        if (p->pointerCurrentRaycast.isValid()) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    auto& s = State();
    const PointerEventData* p = s ? s->router.Find(pointerId) : nullptr;
    return p && p->pointerCurrentRaycast.isValid();
}

// Runs a full layout on each call, so the result includes changes made since the last UI pass.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    return detail::RebuildUiScene().RaycastAll(screenPosition);
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) {
    auto& s = State();
    return s ? s->router.Find(pointerId) : nullptr;
}

} // namespace engine
