// Mesh: triangles with positions, normals, texture coordinates and vertex colours, kept on
// the CPU side and uploaded to GL buffers when first drawn. Triangles are wound clockwise
// seen from their front, as in the left-handed world.
//
// Built-in primitives have the engine's usual sizes: Cube 1×1×1, Sphere diameter 1,
// Cylinder and Capsule 2 high with radius 0.5, Plane 10×10 facing +Y, Quad 1×1 facing −Z.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/GpuResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

CC_ENUM(PrimitiveType, Sphere, Capsule, Cylinder, Cube, Plane, Quad);

class Mesh {
public:
    Mesh() = default;
    ~Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// The shared built-in primitive.
    static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);
    /// A primitive by name ("Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"; case
    /// insensitive); nullptr for other names.
    static std::shared_ptr<Mesh> PrimitiveByName(const std::string& name);

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    /// Per-vertex colour multiplied with the material's (white when empty).
    std::vector<Color> colors;
    /// Three indices per triangle.
    std::vector<uint32_t> triangles;
    /// Skinned meshes: per vertex, four joint indices (into the skin's joint list, as floats)
    /// and their weights (summing to 1). Empty for rigid meshes.
    std::vector<Vector4> boneIndices;
    std::vector<Vector4> boneWeights;
    bool skinned() const { return !boneIndices.empty() && boneIndices.size() == boneWeights.size(); }

    /// Call after changing the arrays: recomputes the bounds and refreshes the GL copy.
    void UploadChanges();
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Axis-aligned bounds of the vertices in mesh space (recomputed by UploadChanges, or
    /// when the vertex count changed since).
    Vector3 boundsMin() const {
        EnsureBounds();
        return _min;
    }
    Vector3 boundsMax() const {
        EnsureBounds();
        return _max;
    }
    int triangleCount() const { return int(triangles.size() / 3); }
    /// Whether the triangles enclose solids with their fronts outward: every edge (vertices
    /// joined by position) is run once each way by two triangles, and every connected piece
    /// has a volume. The back faces of such a mesh can only be seen from inside it, so the
    /// renderer culls them even for double-sided materials. Worked out once per version.
    bool closed() const;

    /// Changes with every upload (back ends compare it with their copy's).
    unsigned int version() const { return _version; }
    /// The render back end's copy (render back ends only).
    std::unique_ptr<GpuResource> gpu;

private:
    void EnsureBounds() const;
    void ComputeBounds() const;
    mutable Vector3 _min, _max;
    mutable size_t _boundsVertexCount = size_t(-1);
    /// closed() as of the version and array sizes beside it.
    mutable bool _closed = false;
    mutable unsigned int _closedVersion = 0;
    mutable size_t _closedVertices = size_t(-1), _closedIndices = size_t(-1);
    unsigned int _version = 1;
};

/// The interleaved vertex layout of every draw: location 0 position, 1 normal, 2 uv,
/// 3 colour (RGBA8 normalised).
struct RenderVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    uint32_t color;
};

/// Packs a colour as RGBA8 for RenderVertex::color.
uint32_t PackColor(Color c);

} // namespace engine
