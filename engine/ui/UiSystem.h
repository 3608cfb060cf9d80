// The UI system's entry points: registering the UI component types and joining the frame
// loop. InstallUi adds:
//   - a PlatformEvents hook (order 20, after input at 0 and the window at 10): lays the canvases out for the
//     screen and routes the pointers (EventSystem.h);
//   - a FixedStep hook (order 60): the 2D trigger check (Collider2D.h);
//   - an AfterUpdate hook (order 60): the colour fades of selectables;
//   - a Render hook (order 100, over the 3D scene at 0, under the debug console at 200):
//     draws every canvas, bottom sort order first, through the render back end (a headless
//     run builds no draw list unless its null back end records UI draws);
//   - a Shutdown hook freeing the system's state.
// Layout, hit testing and events work the same without a window.
#pragma once

#include <memory>

namespace engine {

class Engine;
class PointerSource;
class UiScene;

/// Registers the UI types (RectTransform, Canvas, CanvasScaler, CanvasGroup, Image, Text,
/// Button, Slider, EventSystem, EventTrigger, GraphicRaycaster, BoxCollider2D, Rigidbody2D)
/// with their serialised fields, records and enumerations. Call after RegisterCoreTypes.
void RegisterUiTypes();

/// Joins the UI to the engine's frame loop (see above). Installing again replaces the state.
void InstallUi(Engine& engine);

/// Replaces where the UI reads pointers from (default: engine::Input). nullptr restores the
/// default. Takes effect on the running engine's UI, installed now or later.
void SetUiPointerSource(std::unique_ptr<PointerSource> source);

namespace detail {
/// The scene as the last UI pass built it (rebuilt on demand when none exists).
const UiScene& CurrentUiScene();
/// Rebuilds it now (layout and draw lists) and returns it.
const UiScene& RebuildUiScene();
} // namespace detail

} // namespace engine
