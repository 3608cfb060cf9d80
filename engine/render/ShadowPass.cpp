#include "engine/render/ShadowPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The box's size moves in steps of this many metres, so that it keeps one size (and its
// texels one size) while the camera turns a little.
constexpr float kSizeStep = 2.0f;
// Depth margin (metres) past the nearest caster and the farthest receiver.
constexpr float kDepthMargin = 1.0f;

struct Box {
    float min[3] = {1e30f, 1e30f, 1e30f};
    float max[3] = {-1e30f, -1e30f, -1e30f};
    void Add(Vector3 p, float r = 0.0f) {
        const float v[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            min[i] = std::min(min[i], v[i] - r);
            max[i] = std::max(max[i], v[i] + r);
        }
    }
    bool empty() const { return min[0] > max[0]; }
};

struct Candidate {
    ShadowCaster caster;
    Vector3 lightCenter; // x, y across the map, z = distance along the sun's direction
    float radius;
};

// The mesh and settings of a renderer that casts, or false.
bool CasterOf(Renderer* r, Mesh*& mesh, const Material*& material, ShadowCastingMode& mode) {
    if (auto* mr = CastTo<MeshRenderer>(r)) {
        MeshFilter* mf = mr->GetComponent<MeshFilter>();
        mesh = mf ? mf->mesh.get() : nullptr;
        material = &mr->material;
        mode = mr->shadowCastingMode;
    } else if (auto* sr = CastTo<SkinnedMeshRenderer>(r)) {
        mesh = sr->sharedMesh.get();
        material = &sr->material;
        mode = sr->shadowCastingMode;
    } else {
        return false;
    }
    return mesh && !mesh->triangles.empty() && mode != ShadowCastingMode::Off &&
           material->renderMode == RenderMode::Opaque;
}

} // namespace

void FitShadowPass(const Camera& cam, const DrawContext& ctx, Vector3 sunDirection, float shadowDistance,
                   ShadowPass& pass) {
    pass.enabled = false;
    pass.casters.clear();
    Vector3 dir = sunDirection.normalized();
    if (dir.sqrMagnitude() < 0.5f) return;
    float nearDepth = std::max(cam.nearClipPlane, 1e-3f);
    float farDepth = std::min(cam.farClipPlane, shadowDistance);
    if (farDepth <= nearDepth) return;

    // The light's view: looking along the sun's rays, −Z forward like a camera's view (so
    // that faces keep the winding the camera passes see).
    Vector3 up = std::abs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) *
                     Matrix4x4::Rotate(Quaternion::Inverse(Quaternion::LookRotation(dir, up)));
    // Light space with z = distance along the rays (larger is farther from the sun).
    auto toLight = [&](Vector3 p) {
        Vector3 v = view.MultiplyPoint3x4(p);
        return Vector3(v.x, v.y, -v.z);
    };

    // What the camera sees up to the shadow distance.
    Box slice;
    for (float d : {nearDepth, farDepth})
        for (float x : {0.0f, 1.0f})
            for (float y : {0.0f, 1.0f})
                slice.Add(toLight(cam.ViewportToWorldPoint({x, y, d})));
    // What in view can show a shadow.
    Box receivers;
    for (const DrawItem& d : ctx.items)
        if (d.lit && d.receiveShadows && !d.outline) receivers.Add(toLight(d.center), d.radius);
    if (receivers.empty()) return;
    Box box;
    for (int i = 0; i < 3; ++i) {
        box.min[i] = std::max(slice.min[i], receivers.min[i]);
        box.max[i] = std::min(slice.max[i], receivers.max[i]);
    }
    if (box.min[0] >= box.max[0] || box.min[1] >= box.max[1] || box.min[2] > box.max[2]) return;

    // Size in steps, corner on the texel grid.
    const float res = float(std::max(pass.resolution, 16));
    float texel[2];
    for (int i = 0; i < 2; ++i) {
        float size = std::ceil((box.max[i] - box.min[i]) / kSizeStep) * kSizeStep;
        float centre = (box.min[i] + box.max[i]) * 0.5f;
        texel[i] = size / res;
        box.min[i] = std::floor((centre - size * 0.5f) / texel[i]) * texel[i];
        box.max[i] = box.min[i] + size;
    }

    // Casters over the box, anywhere between it and the sun.
    RenderWorld& world = RenderWorld::Get();
    std::vector<Candidate> found;
    float nearZ = box.min[2];
    for (Renderer* r : world.renderers) {
        if (!r->isActiveAndEnabled() || !cam.cullingMask.Contains(r->gameObject()->layer())) continue;
        Mesh* mesh = nullptr;
        const Material* material = nullptr;
        ShadowCastingMode mode = ShadowCastingMode::Off;
        if (!CasterOf(r, mesh, material, mode)) continue;
        Matrix4x4 model = r->transform()->localToWorldMatrix();
        Vector3 center;
        float radius = 0.0f;
        if (auto* mr = CastTo<MeshRenderer>(r))
            mr->WorldSphere(*mesh, model, center, radius);
        else
            MeshWorldSphere(*mesh, model, center, radius);
        Vector3 lc = toLight(center);
        if (lc.x + radius < box.min[0] || lc.x - radius > box.max[0] || lc.y + radius < box.min[1] ||
            lc.y - radius > box.max[1] || lc.z - radius > box.max[2])
            continue;
        nearZ = std::min(nearZ, lc.z - radius);
        bool twoSided =
            mode == ShadowCastingMode::TwoSided || (material->doubleSided && !ClosedUnder(mesh, model));
        found.push_back({{mesh, model, twoSided}, lc, radius});
    }
    if (found.empty()) return;

    float n = nearZ - kDepthMargin, f = box.max[2] + kDepthMargin;
    Matrix4x4 proj = Matrix4x4::Ortho(box.min[0], box.max[0], box.min[1], box.max[1], n, f);
    pass.viewProjection = proj * view;
    pass.texelSize = std::max(texel[0], texel[1]);
    pass.depthRange = f - n;
    pass.casters.reserve(found.size());
    for (const Candidate& c : found)
        pass.casters.push_back(c.caster);
    std::stable_sort(pass.casters.begin(), pass.casters.end(),
                     [](const ShadowCaster& a, const ShadowCaster& b) {
                         if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
                         return a.twoSided < b.twoSided;
                     });
    pass.enabled = true;
}

} // namespace engine
