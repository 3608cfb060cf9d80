// SkinnedMeshRenderer: the renderer of a figure's body. Figures move as rigid parts, so it
// draws its own mesh (no MeshFilter) like a MeshRenderer; game code finds "the first skinned
// mesh" of a figure to show or hide the body.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowCastingMode.h"

#include <memory>

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    Material material;
    /// As MeshRenderer's.
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    void Collect(DrawContext& ctx) override;
};

} // namespace engine
