#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Model.h"

namespace engine {

void SkinnedMeshRenderer::Bind() {
    _bound = true;
    _bones.clear();
    if (!model || skin < 0 || size_t(skin) >= model->skins.size()) return;
    const ModelSkin& s = model->skins[size_t(skin)];
    // The joints were copied in beside the mesh's node: look in the nearest ancestor's subtree
    // that holds the first joint, so that several copies of one figure keep their own bones.
    const std::string& first = model->nodes[size_t(s.joints.front())].name;
    Transform* scope = transform();
    while (scope && !scope->FindInHierarchy(first))
        scope = scope->parent();
    if (!scope) return;
    for (int j : s.joints) {
        Transform* bone = scope->FindInHierarchy(model->nodes[size_t(j)].name);
        if (!bone) {
            _bones.clear();
            return;
        }
        _bones.emplace_back(bone);
    }
}

const std::vector<Ref<Transform>>& SkinnedMeshRenderer::bones() {
    if (!_bound) Bind();
    return _bones;
}

std::vector<Matrix4x4> SkinnedMeshRenderer::JointMatrices() {
    std::vector<Matrix4x4> out;
    const auto& b = bones();
    if (b.empty()) return out;
    const ModelSkin& s = model->skins[size_t(skin)];
    // A vertex of the bind-pose mesh lands in the world at bone · inverseBind · v; the draw
    // applies this renderer's own matrix, so the joints carry its inverse.
    Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    out.reserve(b.size());
    for (size_t k = 0; k < b.size(); ++k) {
        if (!b[k]) return {};
        out.push_back(toLocal * b[k]->localToWorldMatrix() * s.inverseBind[k]);
    }
    return out;
}

void SkinnedMeshRenderer::Collect(DrawContext& ctx) {
    if (shadowCastingMode == ShadowCastingMode::ShadowsOnly) return;
    Mesh* mesh = sharedMesh.get();
    if (!mesh || mesh->triangles.empty()) return;
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 center;
    float radius = 0.0f;
    MeshWorldSphere(*mesh, m, center, radius);
    std::vector<Matrix4x4> joints = mesh->skinned() ? JointMatrices() : std::vector<Matrix4x4>{};
    // Posed limbs reach a little past the bind pose's bounds.
    if (!joints.empty()) radius *= 1.5f;
    if (!ctx.Visible(center, radius)) return;
    DrawItem& item = ctx.AddMesh(mesh, m, material, center, radius);
    item.receiveShadows = receiveShadows;
    if (joints.size() > size_t(kMaxJoints)) {
        if (!_warned)
            Debug::LogWarning("SkinnedMeshRenderer on \"" + gameObject()->name() +
                              "\": " + std::to_string(joints.size()) + " joints, more than a draw takes (" +
                              std::to_string(kMaxJoints) + "); drawn in its bind pose");
        _warned = true;
    } else if (!joints.empty()) {
        item.jointOffset = int(ctx.joints.size());
        item.jointCount = int(joints.size());
        ctx.joints.insert(ctx.joints.end(), joints.begin(), joints.end());
    }
    MarkVisible(ctx.frame);
}

} // namespace engine
