// UiScene: one frame's view of the UI for hit testing and drawing. It lays out the root
// canvases for the screen, then lists each canvas's graphics in draw order (a depth-first walk
// of the hierarchy: parents before children, earlier siblings first), one layer per root
// canvas and per nested canvas that overrides sorting, the layers ordered by sort order.
// Internal to engine/ui.
#pragma once

#include "engine/ui/PointerEvents.h"

#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Transform;

struct UiLayer {
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    /// Whether pointer hits are tested against it (see GraphicRaycaster).
    bool raycast = true;
    std::vector<Graphic*> graphics;
};

class UiScene {
public:
    /// Rebuilds the layers from the enabled canvases (pointers stay valid until the next
    /// frame's work; rebuild before each use).
    void Build();
    /// Layers in draw order (bottom first).
    const std::vector<UiLayer>& layers() const { return _layers; }
    /// Every raycast target under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    /// The topmost one (invalid when none).
    RaycastResult Raycast(Vector2 screenPoint) const;

private:
    void Walk(Transform* t, int layer, int& depth, bool resolved);
    std::vector<UiLayer> _layers;
};

} // namespace engine
