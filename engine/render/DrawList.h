// What a camera draws in one frame, built by the renderers' Collect and executed by a back
// end: draw items referring to meshes or to the frame's dynamic geometry (lines, trails,
// particles, sprites, text), plus the camera's matrices. Internal to the render module.
#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Renderer;

struct DrawItem {
    /// A mesh drawn with model, or (mesh == nullptr) indices [firstIndex, +indexCount) of
    /// the dynamic geometry, already in world space.
    Mesh* mesh = nullptr;
    int firstIndex = 0, indexCount = 0;
    Matrix4x4 model = Matrix4x4::identity();
    Color color = Color::white();
    Color emission = Color::black();
    Texture* texture = nullptr;
    /// Texture coordinate scale (xy) and offset (zw).
    Vector4 uvScaleOffset{1, 1, 0, 0};
    float smoothness = 0.0f;
    bool lit = true;
    RenderMode blend = RenderMode::Opaque;
    bool cullBack = true;
    /// Whether the sun's shadows darken it.
    bool receiveShadows = true;
    int sortingOrder = 0;
    /// View depth of the centre (sorting), and the world bounding sphere (light choice).
    float depth = 0.0f;
    Vector3 center;
    float radius = 0.0f;
    /// Indices into the frame's local lights.
    uint8_t lights[4] = {0, 0, 0, 0};
    int lightCount = 0;
    /// Skinned draws: jointCount matrices from the context's joints at jointOffset (mesh
    /// space of the bind pose → the draw's model space). Skinned draws never batch.
    int jointOffset = 0, jointCount = 0;
    /// Outline pass (set by Outline components).
    bool outline = false;
    bool outlineAlways = false;
    Color outlineColor;
    float outlineWidth = 0.0f;
    int triangles() const { return (mesh ? int(mesh->triangles.size()) : indexCount) / 3; }
};

/// The world bounding sphere of a mesh drawn with model (its box's half diagonal, scaled by
/// the longest axis).
void MeshWorldSphere(const Mesh& mesh, const Matrix4x4& model, Vector3& center, float& radius);

/// MeshWorldSphere remembered for the last mesh and model asked about: a renderer keeps one,
/// so that an object that has not moved does not work its sphere out again in every pass
/// of every frame. The model matrix (the transform's cached one) and the mesh's version are
/// the key.
class WorldSphereCache {
public:
    void Get(const Mesh& mesh, const Matrix4x4& model, Vector3& center, float& radius);

private:
    const Mesh* _mesh = nullptr;
    unsigned int _version = 0;
    size_t _vertices = 0;
    Matrix4x4 _model;
    Vector3 _center;
    float _radius = 0.0f;
};

/// Whether the mesh, drawn with model, shows only its outside: it is closed (Mesh::closed)
/// and model does not mirror it. Its back faces are then culled even for double-sided
/// opaque materials (in view and in the shadow map): they lie behind its fronts.
bool ClosedUnder(const Mesh* mesh, const Matrix4x4& model);

/// A point or spot light as the shaders take it.
struct FrameLight {
    Vector3 position;
    float range = 10.0f;
    /// Colour × intensity.
    Color color;
    bool spot = false;
    Vector3 direction;
    float cosOuter = 0.0f, cosInner = 0.0f;
};

class DrawContext {
public:
    const Camera* camera = nullptr;
    Matrix4x4 view, projection, viewProjection;
    Vector3 cameraPosition, cameraForward, cameraRight, cameraUp;
    Rect pixelRect;
    bool orthographic = false;
    long frame = 0;

    std::vector<RenderVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawItem> items;
    /// The frame's joint matrices of skinned draws.
    std::vector<Matrix4x4> joints;

    /// Whether a world-space sphere touches the view frustum.
    bool Visible(Vector3 center, float radius) const;
    /// Depth along the view of a world point.
    float DepthOf(Vector3 p) const { return Vector3::Dot(p - cameraPosition, cameraForward); }

    /// Adds a mesh draw from a material; returns it for further settings.
    DrawItem& AddMesh(Mesh* mesh, const Matrix4x4& model, const Material& material, Vector3 center,
                      float radius);
    /// Starts a run of dynamic geometry; AddVertex/AddTriangle index from here.
    uint32_t BeginDynamic() const { return uint32_t(vertices.size()); }
    void AddVertex(Vector3 p, Vector2 uv, Color c, Vector3 n = Vector3::up()) {
        vertices.push_back({p, n, uv, PackColor(c)});
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    /// A quad from four vertices added in order around it (both faces drawn).
    void AddQuad(uint32_t first) {
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first, first + 2, first + 3);
    }
    /// Ends the run begun at firstIndex (an index count taken before adding) as one draw.
    DrawItem& AddDynamic(int firstIndex, Texture* texture, RenderMode blend, Vector3 center, float radius);

    void Reset();

private:
    Vector4 _planes[6];
    friend class SceneRenderer;
    void ComputePlanes();
};

} // namespace engine
