// The UI module's state in an engine. The frame state (layout, pointer routing, the draw
// list) exists from InstallUi to the engine's shutdown; the lists of enabled components and
// the pointer source live as long as the engine. Internal to engine/ui.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiScene.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Canvas;
class Collider2D;
class EventSystem;
class Graphic;

struct UiFrameState {
    UiScene scene;
    PointerRouter router;
    UiDrawList drawList;
    UiMesh mesh;
    std::vector<PointerSample> samples;
};

/// Two 2D colliders overlapping at the last trigger check.
struct Contact2D {
    Ref<Collider2D> a, b;
};

struct UiModule {
    std::unique_ptr<UiFrameState> frame;
    std::unique_ptr<PointerSource> customSource;
    InputPointerSource input;
    std::vector<int> hooks;
    /// Answers layout and raycast questions when the UI is not installed.
    UiScene standalone;
    std::vector<EventSystem*> eventSystems;
    std::vector<Canvas*> canvases;
    std::vector<Collider2D*> colliders2D;
    /// Keyed by the colliders' instance ids, lower first.
    std::map<std::pair<int, int>, Contact2D> contacts2D;
    /// Graphics in a colour cross-fade.
    std::vector<Ref<Graphic>> fading;

    /// The running engine's UI state (made on first use).
    static UiModule& Get();
};

} // namespace engine
