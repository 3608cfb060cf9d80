// Renderer: the base of every component that draws something in the 3D scene (meshes,
// sprites, lines, trails, particles, 3D text). Enabled renderers on active objects are
// drawn by every camera whose culling mask has their object's layer.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class DrawContext;

class Renderer : public Behaviour {
public:
    /// Order among transparent draws at the same depth (higher draws later, on top).
    int sortingOrder = 0;
    /// Whether the last rendered frame drew it in some camera.
    bool isVisible() const;

    /// Adds this renderer's draws for one camera. Render back ends only.
    virtual void Collect(DrawContext& ctx) = 0;
    /// True for renderers that advance over time (particles, trails), which the frame's
    /// simulation step visits; the others it skips without a type test.
    virtual bool simulates() const { return false; }
    /// Marks the renderer seen in the frame being drawn. Render back ends only.
    void MarkVisible(long frame) { _visibleFrame = frame; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    long _visibleFrame = -1;
};

} // namespace engine
