#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Adds a mesh draw when its bounding sphere is in view; true when added.
bool CollectMesh(DrawContext& ctx, Mesh* mesh, const Transform* transform, const Material& material) {
    if (!mesh || mesh->triangles.empty()) return false;
    Matrix4x4 model = transform->localToWorldMatrix();
    // Bounding sphere: the mesh box's centre and half diagonal, scaled by the longest axis.
    Vector3 lc = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
    Vector3 ext = (mesh->boundsMax() - mesh->boundsMin()) * 0.5f;
    float sx = Vector3(model(0, 0), model(1, 0), model(2, 0)).magnitude();
    float sy = Vector3(model(0, 1), model(1, 1), model(2, 1)).magnitude();
    float sz = Vector3(model(0, 2), model(1, 2), model(2, 2)).magnitude();
    Vector3 center = model.MultiplyPoint3x4(lc);
    float radius = ext.magnitude() * std::max({sx, sy, sz});
    if (!ctx.Visible(center, radius)) return false;
    ctx.AddMesh(mesh, model, material, center, radius);
    return true;
}
} // namespace

void MeshRenderer::Collect(DrawContext& ctx) {
    MeshFilter* mf = GetComponent<MeshFilter>();
    if (mf && CollectMesh(ctx, mf->mesh.get(), transform(), material)) MarkVisible(ctx.frame);
}

void SkinnedMeshRenderer::Collect(DrawContext& ctx) {
    if (CollectMesh(ctx, sharedMesh.get(), transform(), material)) MarkVisible(ctx.frame);
}

GameObject* CreatePrimitive(PrimitiveType type, const std::string& name) {
    static const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    GameObject* go = GameObject::Create(name.empty() ? names[int(type)] : name);
    go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(type);
    go->AddComponent<MeshRenderer>();
    return go;
}

} // namespace engine
