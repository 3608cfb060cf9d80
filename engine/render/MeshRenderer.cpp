/*
 * Hands a mesh to the frame's draw list when its bounding sphere is in view, and builds objects
 * that show a built-in primitive. Collect finds the MeshFilter beside the renderer, and
 * CollectMesh tests the mesh and adds the draw. Only a draw that was added marks the renderer
 * visible for that frame.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Adds a mesh draw when its bounding sphere is in view; true when added.
bool CollectMesh(DrawContext& ctx, MeshRenderer& renderer, Mesh* mesh, const Transform* transform,
                 const Material& material, bool receiveShadows) {
    if (!mesh || mesh->triangles.empty()) return false;
    Matrix4x4 model = transform->localToWorldMatrix();
    Vector3 center;
    float radius = 0.0f;
    renderer.WorldSphere(*mesh, model, center, radius);
    if (!ctx.Visible(center, radius)) return false;
    ctx.AddMesh(mesh, model, material, center, radius).receiveShadows = receiveShadows;
    return true;
}
} // namespace

void MeshRenderer::Collect(DrawContext& ctx) {
    if (shadowCastingMode == ShadowCastingMode::ShadowsOnly) return;
    // The component lookup runs again only after the hierarchy version moves. A missing filter is
    // remembered as null in the same way.
    if (_filterVersion != GameObject::hierarchyVersion()) {
        _filter = GetComponent<MeshFilter>();
        _filterVersion = GameObject::hierarchyVersion();
    }
    MeshFilter* mf = _filter;
    if (mf && CollectMesh(ctx, *this, mf->mesh.get(), transform(), material, receiveShadows))
        MarkVisible(ctx.frame);
}

GameObject* CreatePrimitive(PrimitiveType type, const std::string& name) {
    // Indexed by the enum's value, so the order must match PrimitiveType: Cube is 3 and names[3]
    // is "Cube".
    static const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    GameObject* go = GameObject::Create(name.empty() ? names[int(type)] : name);
    go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(type);
    go->AddComponent<MeshRenderer>();
    return go;
}

} // namespace engine
