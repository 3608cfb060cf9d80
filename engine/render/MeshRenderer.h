// MeshRenderer: draws the mesh of the MeshFilter on its object with its material, lit by the
// scene's lights, casting and receiving the sun's shadows.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowCastingMode.h"

#include <cstdint>

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    Material material;
    /// Whether it casts a shadow from the sun (opaque materials only).
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    /// Whether shadows darken it.
    bool receiveShadows = true;

    void Collect(DrawContext& ctx) override;
    /// The world bounding sphere of mesh drawn with model (remembered while neither changes).
    void WorldSphere(const Mesh& mesh, const Matrix4x4& model, Vector3& center, float& radius) {
        _sphere.Get(mesh, model, center, radius);
    }

private:
    /// GetComponent<MeshFilter>() as of the hierarchy version beside it.
    MeshFilter* _filter = nullptr;
    uint64_t _filterVersion = 0;
    WorldSphereCache _sphere;
};

} // namespace engine
