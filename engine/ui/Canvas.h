// Canvas: the root of a screen of UI. A root canvas covers the window: its RectTransform is
// sized to the screen divided by the scale factor (from a CanvasScaler on the same object)
// and scaled by it, so that children lay out in reference units while their world positions
// are screen pixels (origin bottom left). Canvases draw over the 3D scene in ascending sort
// order; a nested canvas with overrideSorting draws at its own order.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

#include <vector>

namespace engine {

class RectTransform;

CC_ENUM(CanvasRenderMode, ScreenSpaceOverlay,
        /// Treated as an overlay: the UI is drawn over the scene, not at a camera's plane.
        ScreenSpaceCamera,
        /// Not drawn or hit-tested; the elements keep their world poses.
        WorldSpace);

class Canvas : public Behaviour {
public:
    ~Canvas() override;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// Higher orders draw later (on top) and are hit-tested first.
    int sortingOrder = 0;
    /// Nested canvases: draw at this canvas's own sortingOrder instead of the parent's.
    bool overrideSorting = false;
    /// Rounds element rectangles to whole pixels when drawing.
    bool pixelPerfect = false;

    RectTransform* rectTransform() const;
    /// The scale from reference units to screen pixels (1 without a scaler).
    float scaleFactor() const;
    /// Pixels per unit of sprites drawn at native size (from the scaler; 100 by default).
    float referencePixelsPerUnit() const;
    /// No enabled canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    /// The order this canvas draws at: its own for roots and overriding canvases, else its parent canvas's.
    int renderOrder() const;

    /// Fits a root canvas to the current screen size and scale (done every frame and when the
    /// canvas or its scaler is enabled; call after changing the screen size to see it at once).
    void UpdateLayout();
    /// Lays out every enabled canvas now.
    static void ForceUpdateCanvases();
    /// Enabled canvases on active objects, in the order they were enabled.
    static std::vector<Canvas*> ActiveCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _laidOutWidth = -1, _laidOutHeight = -1;
    float _laidOutScale = 0.0f;
};

} // namespace engine
