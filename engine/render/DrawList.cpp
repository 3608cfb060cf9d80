/*
 * Collects what is to be drawn into flat vertex, index and item arrays, for the UI and for a
 * camera's frame. Indices are positions in the shared arrays, so meshes and dynamic runs can be
 * appended one after another. For the camera, ComputePlanes must run after viewProjection is set
 * and before Visible is asked; the bounding spheres tested there come from MeshWorldSphere,
 * directly or through WorldSphereCache.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

void UiDrawList::Append(const std::vector<UiVertex>& meshVertices, const std::vector<uint32_t>& meshIndices,
                        const std::shared_ptr<Texture>& texture) {
    if (meshIndices.empty()) return;
    Texture* tex = texture ? texture.get() : Texture::White().get();
    // Batches hold a bare pointer, so the list keeps a share of the texture given to it for as
    // long as the batch may need it.
    if (texture) textures.push_back(texture);
    // Taken before the insert: with 100 vertices already present, mesh index 2 becomes 102.
    auto base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), meshVertices.begin(), meshVertices.end());
    auto first = uint32_t(indices.size());
    for (uint32_t i : meshIndices)
        indices.push_back(base + i);
    // Merges with the last batch alone, because drawing order must hold: textures A, B, A make
    // three batches.
    if (!batches.empty() && batches.back().texture == tex)
        batches.back().indexCount += uint32_t(meshIndices.size());
    else
        batches.push_back({tex, first, uint32_t(meshIndices.size())});
}

void DrawContext::Reset() {
    vertices.clear();
    indices.clear();
    items.clear();
    joints.clear();
}

// Frustum planes from the rows of the view-projection matrix (Gribb and Hartmann): a point
// is inside when row3·p ± rowk·p >= 0 for k = x, y, z.
void DrawContext::ComputePlanes() {
    Vector4 r0 = viewProjection.GetRow(0), r1 = viewProjection.GetRow(1), r2 = viewProjection.GetRow(2),
            r3 = viewProjection.GetRow(3);
    // In order: left, right, bottom, top, near, far. For the left one, r3 + r0 >= 0 says x >= -w
    // in clip space.
    Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        // With a normal of unit length, the plane equation gives a distance in world units, which
        // Visible compares directly with a radius.
        float len = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y + p[i].z * p[i].z);
        _planes[i] = len > 0 ? p[i] / len : p[i];
    }
}

// A sphere is rejected once it lies wholly behind one plane: at distance -3 a radius of 2 is out,
// at -1 it is kept. Near the frustum's corners a sphere outside may still pass, which costs a draw
// but loses nothing.
bool DrawContext::Visible(Vector3 c, float r) const {
    for (const Vector4& p : _planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
    return true;
}

void MeshWorldSphere(const Mesh& mesh, const Matrix4x4& model, Vector3& center, float& radius) {
    // The mesh box's centre and half diagonal, scaled by the longest axis.
    Vector3 lc = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
    Vector3 ext = (mesh.boundsMax() - mesh.boundsMin()) * 0.5f;
    float sx = Vector3(model(0, 0), model(1, 0), model(2, 0)).magnitude();
    float sy = Vector3(model(0, 1), model(1, 1), model(2, 1)).magnitude();
    float sz = Vector3(model(0, 2), model(1, 2), model(2, 2)).magnitude();
    center = model.MultiplyPoint3x4(lc);
    // A 2 x 2 x 2 box has a half diagonal of 1.732; scaled by (1, 3, 1) its radius becomes 5.196,
    // larger than needed but covering the box.
    radius = ext.magnitude() * std::max({sx, sy, sz});
}

void WorldSphereCache::Get(const Mesh& mesh, const Matrix4x4& model, Vector3& center, float& radius) {
    // The vertex count is part of the key too, so adding or removing vertices is noticed even if
    // the version stands still.
    if (_mesh != &mesh || _version != mesh.version() || _vertices != mesh.vertices.size() ||
        std::memcmp(_model.m, model.m, sizeof model.m) != 0) {
        MeshWorldSphere(mesh, model, _center, _radius);
        _mesh = &mesh;
        _version = mesh.version();
        _vertices = mesh.vertices.size();
        _model = model;
    }
    center = _center;
    radius = _radius;
}

bool ClosedUnder(const Mesh* mesh, const Matrix4x4& model) {
    if (!mesh || !mesh->closed()) return false;
    // A mirroring transform turns the fronts inward, where culling would show the inside.
    float det = model(0, 0) * (model(1, 1) * model(2, 2) - model(1, 2) * model(2, 1)) -
                model(0, 1) * (model(1, 0) * model(2, 2) - model(1, 2) * model(2, 0)) +
                model(0, 2) * (model(1, 0) * model(2, 1) - model(1, 1) * model(2, 0));
    // Scale (-1, 1, 1) gives -1 and is refused; (-1, -1, 1) gives 1, being a half turn. A
    // flattened model gives 0 and is refused as well.
    return det > 0.0f;
}

DrawItem& DrawContext::AddMesh(Mesh* mesh, const Matrix4x4& model, const Material& m, Vector3 center,
                               float radius) {
    // The reference returned holds until the next item is added, since growing the vector may move
    // its elements.
    DrawItem& d = items.emplace_back();
    d.mesh = mesh;
    d.model = model;
    d.color = m.color;
    d.emission = m.emission;
    d.texture = m.mainTexture.get();
    d.uvScaleOffset = {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                       m.mainTextureOffset.y};
    d.smoothness = m.smoothness;
    d.lit = !m.unlit;
    d.blend = m.renderMode;
    // Blended surfaces keep both faces: the far side of a closed one shows through its front.
    d.cullBack = !m.doubleSided || (m.renderMode == RenderMode::Opaque && ClosedUnder(mesh, model));
    d.center = center;
    d.radius = radius;
    d.depth = DepthOf(center);
    return d;
}

DrawItem& DrawContext::AddDynamic(int firstIndex, Texture* texture, RenderMode blend, Vector3 center,
                                  float radius) {
    DrawItem& d = items.emplace_back();
    d.firstIndex = firstIndex;
    // The run reaches to the present end of the indices, so call this before adding geometry for
    // another item: begun at 30 with 42 now, it has 12 indices, or 4 triangles.
    d.indexCount = int(indices.size()) - firstIndex;
    d.texture = texture;
    d.lit = false;
    d.blend = blend;
    d.cullBack = false;
    d.center = center;
    d.radius = radius;
    d.depth = DepthOf(center);
    return d;
}

} // namespace engine
