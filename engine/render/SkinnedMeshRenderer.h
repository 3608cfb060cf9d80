// SkinnedMeshRenderer: the renderer of a figure's body. Its mesh is stored in the bind pose of
// a model's skin; each frame the skin's joints are read from the transforms the model's joint
// nodes were copied into (found by name under the figure), and the GL back end moves every
// vertex by its weighted joint matrices on the GPU. So an Animator that poses those
// transforms makes the body bend. Without a skin (or with joints missing) it draws the mesh
// rigidly, like a MeshRenderer. Game code finds "the first skinned mesh" of a figure to show
// or hide the body.
#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowCastingMode.h"

#include <memory>
#include <vector>

namespace engine {

class Model;
class Transform;

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    Material material;
    /// As MeshRenderer's.
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    /// The model whose skin deforms the mesh, and the skin's index in it (-1: none).
    std::shared_ptr<Model> model;
    int skin = -1;

    /// Most joints one skinned draw can take; a skin with more draws rigidly.
    static constexpr int kMaxJoints = 32;

    void Collect(DrawContext& ctx) override;
    /// The joint matrices for the current pose: bind-pose mesh space → this renderer's local
    /// space, one per joint of the skin. Empty when the skin cannot be bound.
    std::vector<Matrix4x4> JointMatrices();
    /// The transforms the skin's joints were bound to (bound on first use).
    const std::vector<Ref<Transform>>& bones();

private:
    void Bind();
    bool _bound = false;
    bool _warned = false;
    std::vector<Ref<Transform>> _bones;
};

} // namespace engine
