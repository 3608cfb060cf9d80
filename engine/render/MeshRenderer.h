// MeshRenderer: draws the mesh of the MeshFilter on its object with its material, lit by the
// scene's lights, casting and receiving the sun's shadows.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowCastingMode.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    Material material;
    /// Whether it casts a shadow from the sun (opaque materials only).
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    /// Whether shadows darken it.
    bool receiveShadows = true;

    void Collect(DrawContext& ctx) override;
};

} // namespace engine
