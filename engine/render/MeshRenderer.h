// MeshRenderer: draws the mesh of the MeshFilter on its object with its material, lit by the
// scene's lights.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    Material material;

    void Collect(DrawContext& ctx) override;
};

} // namespace engine
