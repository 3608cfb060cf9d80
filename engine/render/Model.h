// Model: a node hierarchy with meshes, materials, skins and animation clips, read from a
// binary or text glTF 2.0 file (GltfLoader.cpp) and converted to the engine's conventions:
// glTF is right-handed (+Y up, a model's front towards +Z, its right side towards −X); the
// engine is left-handed with the right side on +X, so X is mirrored on load and each
// triangle's order reversed (glTF fronts wind counter-clockwise, the engine's clockwise): a
// model's front stays on +Z and its faces stay outward.
//
// Templates refer to a model by its resource path "Models/<Name>" (the file
// models/<Name>.glb in an asset root) and copy its nodes in as child objects; a node's mesh
// is the asset "Models/<Name>#<Node>#<primitive>".
#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One glTF primitive: triangles drawn with one material. `materialName` is the glTF
/// material's name ("" when it has none).
struct ModelPrimitive {
    std::shared_ptr<Mesh> mesh;
    Material material;
    std::string materialName;
    /// Per vertex, the 4 joints (indices into the skin's joint list) and their weights;
    /// empty for meshes without a skin.
    std::vector<std::array<uint16_t, 4>> joints;
    std::vector<std::array<float, 4>> weights;
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    /// Local pose relative to the parent (engine conventions).
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    /// Index into Model::meshes, or -1.
    int mesh = -1;
    /// Index into Model::skins, or -1.
    int skin = -1;
    /// False for flat pieces (roads, markings) whose shadow would fall on nothing: the node's
    /// extras say {"castShadows": false} (or 0), and its renderers are made casting nothing.
    bool castsShadows = true;
};

/// A joint hierarchy that deforms meshes: joint k moves vertices by
/// global(joints[k]) · inverseBind[k] (both in model space).
struct ModelSkin {
    std::string name;
    std::vector<int> joints;
    std::vector<Matrix4x4> inverseBind;
};

enum class ChannelPath { Translation, Rotation, Scale };
enum class Interpolation { Linear, Step, CubicSpline };

/// Key frames of one property of one node. For CubicSpline each key holds three values
/// (in-tangent, value, out-tangent), as glTF stores them.
struct AnimationChannel {
    int node = -1;
    ChannelPath path = ChannelPath::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times; ///< seconds, increasing
    /// Translation and scale: 3 floats a value; rotation: 4 (x, y, z, w).
    std::vector<float> values;
};

struct AnimationClip {
    std::string name;
    float length = 0; ///< seconds: the last key time over all channels
    std::vector<AnimationChannel> channels;
};

struct NodePose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
};

class Model {
public:
    std::string name;
    std::vector<ModelNode> nodes;
    /// The nodes of the default scene without parents, in file order.
    std::vector<int> roots;
    /// Each glTF mesh as its primitives.
    std::vector<std::vector<ModelPrimitive>> meshes;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<ModelSkin> skins;
    std::vector<AnimationClip> clips;

    /// Reads a .glb or .gltf file. On failure returns nullptr and sets error to a message
    /// naming the file and what is wrong.
    static std::shared_ptr<Model> Load(const std::string& file, std::string* error = nullptr);
    /// Reads a binary glTF held in memory; `what` names it in error messages.
    static std::shared_ptr<Model> LoadBinary(const void* data, size_t size, const std::string& what,
                                             std::string* error = nullptr);

    /// The first node with that name, or -1.
    int FindNode(const std::string& nodeName) const;
    /// The clip with that name, or nullptr.
    const AnimationClip* FindClip(const std::string& clipName) const;
    /// Total triangles over every primitive of every node that has a mesh.
    int TriangleCount() const;

    /// The nodes' rest poses (as loaded).
    std::vector<NodePose> RestPose() const;
    /// Overwrites the poses of the nodes the clip animates with their values at `time`
    /// seconds (clamped to the clip's keys).
    void SampleClip(const AnimationClip& clip, float time, std::vector<NodePose>& poses) const;
    /// Model-space matrix of every node for the given local poses.
    std::vector<Matrix4x4> GlobalMatrices(const std::vector<NodePose>& poses) const;
    /// The skinning matrix of each joint of a skin: global(joint) · inverseBind.
    std::vector<Matrix4x4> JointMatrices(int skin, const std::vector<NodePose>& poses) const;
};

} // namespace engine
