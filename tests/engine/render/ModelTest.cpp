// glTF loading: small files written here with tinygltf (a triangle, a two-node hierarchy, a
// skinned two-bone strip with a clip), checked in the engine's left-handed space; malformed
// files; models copied into templates by the "model" key.
#include "engine/render/Model.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gmock/gmock.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;
using ::testing::HasSubstr;

namespace {

// GltfBuilder gathers accessors, materials, meshes and nodes in a tinygltf model and turns them
// into GLB bytes. The plain tests pass those bytes to Model::LoadBinary; the template tests write
// them into a temporary asset root, where Template::Parse finds them by path and Instantiate makes
// objects of them. The indices returned by the builder tie the parts together, so an accessor
// comes before the mesh that uses it and a parent before its child. Expected positions have the
// opposite x sign from the built ones, because loading mirrors that axis.
constexpr float kTol = 1e-4f;

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kTol) << what;
    EXPECT_NEAR(a.y, b.y, kTol) << what;
    EXPECT_NEAR(a.z, b.z, kTol) << what;
}

// Builds glTF files in memory: each Add* appends a tightly packed accessor to one buffer.
class GltfBuilder {
public:
    // Buffer 0 and scene 0 have to exist before the first Add call: AddView appends to the one and
    // AddNode lists its roots in the other.
    GltfBuilder() {
        m.asset.version = "2.0";
        m.buffers.emplace_back();
        m.scenes.emplace_back();
        m.defaultScene = 0;
    }

    // The type sets how many floats make one element: nine floats as VEC3 give a count of 3. The
    // number of values must be a multiple of that. Returns the accessor's index, which meshes,
    // skins and samplers refer to.
    int AddFloats(const std::vector<float>& values, int type) {
        int comps = tinygltf::GetNumComponentsInType(uint32_t(type));
        // This is the index of a buffer view; the accessor's own index is known only after the
        // push below.
        int acc = AddView(values.data(), values.size() * 4);
        tinygltf::Accessor a;
        a.bufferView = acc;
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.type = type;
        a.count = values.size() / size_t(comps);
        // glTF requires bounds on position accessors. i % 3 picks the axis, and the starting
        // values of ±1e9 give way to the first element. The triangle's corners give a minimum of
        // (0, 0, 0) and a maximum of (1, 1, 0).
        if (type == TINYGLTF_TYPE_VEC3) {
            a.minValues = {1e9, 1e9, 1e9};
            a.maxValues = {-1e9, -1e9, -1e9};
            for (size_t i = 0; i < values.size(); ++i) {
                a.minValues[i % 3] = std::min(a.minValues[i % 3], double(values[i]));
                a.maxValues[i % 3] = std::max(a.maxValues[i % 3], double(values[i]));
            }
        }
        m.accessors.push_back(a);
        return int(m.accessors.size()) - 1;
    }
    // Two bytes per index, so an odd number of them leaves the buffer off a multiple of four; the
    // next AddView pads it.
    int AddIndices(const std::vector<uint16_t>& values) {
        tinygltf::Accessor a;
        a.bufferView = AddView(values.data(), values.size() * 2);
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        a.type = TINYGLTF_TYPE_SCALAR;
        a.count = values.size();
        m.accessors.push_back(a);
        return int(m.accessors.size()) - 1;
    }
    // Four slots per vertex, so 16 values describe 4 vertices. The values are positions in the
    // skin's joint list, not node indices.
    int AddJoints(const std::vector<uint8_t>& values) {
        tinygltf::Accessor a;
        a.bufferView = AddView(values.data(), values.size());
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
        a.type = TINYGLTF_TYPE_VEC4;
        a.count = values.size() / 4;
        m.accessors.push_back(a);
        return int(m.accessors.size()) - 1;
    }
    // The colour takes four numbers (RGBA) and the emission three. The default emission of zeros
    // means the material does not glow.
    int AddMaterial(const std::string& name, std::vector<double> color,
                    std::vector<double> emissive = {0, 0, 0}) {
        tinygltf::Material mat;
        mat.name = name;
        mat.pbrMetallicRoughness.baseColorFactor = std::move(color);
        mat.emissiveFactor = std::move(emissive);
        m.materials.push_back(mat);
        return int(m.materials.size()) - 1;
    }
    // A mesh with one primitive per (positions, indices, material).
    int AddMesh(const std::string& name, const std::vector<std::tuple<int, int, int>>& prims,
                std::map<std::string, int> extra = {}) {
        tinygltf::Mesh mesh;
        mesh.name = name;
        // The tuple holds two accessor indices and a material index, where −1 means no material.
        // The extra attributes go to each primitive alike, so their accessors must have as many
        // elements as its positions.
        for (auto [pos, idx, mat] : prims) {
            tinygltf::Primitive p;
            p.attributes["POSITION"] = pos;
            for (auto& [k, v] : extra)
                p.attributes[k] = v;
            p.indices = idx;
            p.material = mat;
            p.mode = TINYGLTF_MODE_TRIANGLES;
            mesh.primitives.push_back(p);
        }
        m.meshes.push_back(mesh);
        return int(m.meshes.size()) - 1;
    }
    // The translation is x, y, z and the rotation a quaternion in the order x, y, z, w; an empty
    // list leaves the glTF default. The parent is the index of a node added earlier.
    int AddNode(const std::string& name, int mesh = -1, std::vector<double> t = {},
                std::vector<double> r = {}, int parent = -1) {
        tinygltf::Node n;
        n.name = name;
        n.mesh = mesh;
        n.translation = std::move(t);
        n.rotation = std::move(r);
        m.nodes.push_back(n);
        int index = int(m.nodes.size()) - 1;
        // A node is listed either under its parent or as a root of the scene, not in both, since
        // glTF allows a node one parent at most.
        if (parent >= 0)
            m.nodes[size_t(parent)].children.push_back(index);
        else
            m.scenes[0].nodes.push_back(index);
        return index;
    }
    // The last two arguments ask for compact JSON and the binary GLB container. EXPECT is used
    // because ASSERT cannot return from a function that yields a value, so after a failed write
    // the caller still gets whatever was written.
    std::string Bytes() {
        tinygltf::TinyGLTF writer;
        std::ostringstream out;
        EXPECT_TRUE(writer.WriteGltfSceneToStream(&m, out, false, true));
        return out.str();
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be loaded right after.
    void Write(const std::string& file) { std::ofstream(file, std::ios::binary) << Bytes(); }

    // Public so that tests can set what the Add methods do not cover (skins, clips, extras) and
    // can damage single fields for the malformed files.
    tinygltf::Model m;

private:
    // Returns the new view's index. The bytes are copied, so the caller's values need not outlive
    // the call.
    int AddView(const void* data, size_t bytes) {
        auto& buf = m.buffers[0].data;
        // Padding has to come before the offset is taken, so that each view starts on a multiple
        // of four as float data needs. After 36 bytes of positions and 6 of indices the buffer is
        // 42 long, and the next view starts at 44.
        while (buf.size() % 4)
            buf.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = buf.size();
        v.byteLength = bytes;
        buf.insert(buf.end(), static_cast<const unsigned char*>(data),
                   static_cast<const unsigned char*>(data) + bytes);
        m.bufferViews.push_back(v);
        return int(m.bufferViews.size()) - 1;
    }
};

// One triangle facing glTF's +Z (counter-clockwise seen from +Z), no normals given.
GltfBuilder Triangle() {
    // The order matters to the malformed-file test: positions are accessor 0 and fill bytes 0 to
    // 35, and the indices follow from byte 36.
    GltfBuilder b;
    int pos = b.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3);
    int idx = b.AddIndices({0, 1, 2});
    int mat = b.AddMaterial("Lamp", {1, 0.5, 0.25, 1}, {1, 1, 0});
    b.AddNode("Tri", b.AddMesh("Tri", {{pos, idx, mat}}));
    return b;
}

// The sine and cosine of 45°. A quaternion holds half the angle, so (0, 0, kHalf, kHalf) is a turn
// of 90° about Z.
const double kHalf = std::sqrt(0.5);

// A vertical strip of two bones: Bone0 at the origin, Bone1 one metre up; a clip "Bend"
// turns Bone1 from rest to 90° about glTF's +Z over one second.
GltfBuilder SkinnedStrip() {
    GltfBuilder b;
    // The bones go in first and so become nodes 0 and 1, the numbers the skin test expects in the
    // joint list.
    int bone0 = b.AddNode("Bone0");
    int bone1 = b.AddNode("Bone1", -1, {0, 1, 0}, {}, bone0);
    // Vertices 0 and 1 are the bottom edge at y = 0, vertices 2 and 3 the top edge at y = 2, one
    // metre above Bone1.
    int pos = b.AddFloats({-0.1f, 0, 0, 0.1f, 0, 0, -0.1f, 2, 0, 0.1f, 2, 0}, TINYGLTF_TYPE_VEC3);
    int idx = b.AddIndices({0, 1, 2, 2, 1, 3});
    // The bottom pair names joint 0 and the top pair joint 1. With a weight of 1 in the first
    // slot, each vertex follows a single bone rigidly.
    int joints = b.AddJoints({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    int weights = b.AddFloats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, TINYGLTF_TYPE_VEC4);
    int mesh = b.AddMesh("Strip", {{pos, idx, -1}}, {{"JOINTS_0", joints}, {"WEIGHTS_0", weights}});
    int body = b.AddNode("Body", mesh);
    // Skin 0 is added further down. The forward reference works because nothing reads the model
    // until Bytes() writes it.
    b.m.nodes[size_t(body)].skin = 0;
    // Inverse bind: identity for Bone0, a move one metre down for Bone1 (column-major).
    int ibm = b.AddFloats(
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
        TINYGLTF_TYPE_MAT4);
    tinygltf::Skin skin;
    skin.name = "Skin";
    // This order gives the joint numbers in the vertices their meaning and must match the order of
    // the inverse bind matrices.
    skin.joints = {bone0, bone1};
    skin.inverseBindMatrices = ibm;
    b.m.skins.push_back(skin);
    tinygltf::Animation anim;
    anim.name = "Bend";
    tinygltf::AnimationSampler s;
    s.input = b.AddFloats({0, 1}, TINYGLTF_TYPE_SCALAR);
    // One quaternion per key time: no turn at 0 s, 90° about Z at 1 s.
    s.output = b.AddFloats({0, 0, 0, 1, 0, 0, float(kHalf), float(kHalf)}, TINYGLTF_TYPE_VEC4);
    s.interpolation = "LINEAR";
    anim.samplers.push_back(s);
    tinygltf::AnimationChannel c;
    c.sampler = 0;
    // Bone1 is the only target, so Bone0 has to keep its rest pose while the clip plays.
    c.target_node = bone1;
    c.target_path = "rotation";
    anim.channels.push_back(c);
    b.m.animations.push_back(anim);
    return b;
}

// The name given here stands in for a path; the error tests look for it in the messages.
std::shared_ptr<Model> LoadBytes(const std::string& bytes, std::string& error) {
    return Model::LoadBinary(bytes.data(), bytes.size(), "test.glb", &error);
}

TEST(ModelTest, ATriangleComesInMirroredWithItsFrontStillFacingPlusZ) {
    std::string error;
    auto model = LoadBytes(Triangle().Bytes(), error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->nodes.size(), 1u);
    ASSERT_EQ(model->meshes.size(), 1u);
    const ModelPrimitive& p = model->meshes[0][0];
    ASSERT_EQ(p.mesh->vertices.size(), 3u);
    // glTF's +X is the model's left; the engine's +X is its right.
    ExpectNear(p.mesh->vertices[1], {-1, 0, 0}, "x mirrored");
    ExpectNear(p.mesh->vertices[2], {0, 1, 0}, "y kept");
    // Normals rebuilt by the engine's own winding rule point where glTF's front faced.
    ASSERT_EQ(p.mesh->normals.size(), 3u);
    // Mirroring one axis reverses the way a triangle winds. This check ties the loaded index order
    // to the engine's winding rule, which the positions alone would not show.
    ExpectNear(p.mesh->normals[0], {0, 0, 1}, "front towards +Z");
    EXPECT_EQ(p.materialName, "Lamp");
    EXPECT_EQ(p.material.color, Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(p.material.emission, Color(1, 1, 0));
    EXPECT_EQ(model->TriangleCount(), 1);
}

TEST(ModelTest, TwoNodeHierarchyKeepsParentsAndPoses) {
    GltfBuilder b;
    int pos = b.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3);
    int idx = b.AddIndices({0, 1, 2});
    int red = b.AddMaterial("Red", {1, 0, 0, 1});
    int blue = b.AddMaterial("Blue", {0, 0, 1, 1});
    // The parent turns +90° about glTF's Y (counter-clockwise from above: +Z goes to +X).
    int parent = b.AddNode("Arm", -1, {1, 2, 3}, {0, kHalf, 0, kHalf});
    // Both primitives use the same positions and indices and differ in material alone, so the
    // loader has to keep them apart by primitive.
    b.AddNode("Hook", b.AddMesh("Hook", {{pos, idx, red}, {pos, idx, blue}}), {0, 0, 1}, {}, parent);
    std::string error;
    auto model = LoadBytes(b.Bytes(), error);
    ASSERT_TRUE(model) << error;
    // The hook must not appear here, as it is reached through its parent. Node numbers keep the
    // file's order: Arm is 0 and Hook is 1.
    ASSERT_EQ(model->roots, std::vector<int>{0});
    EXPECT_EQ(model->nodes[1].parent, 0);
    EXPECT_EQ(model->FindNode("Hook"), 1);
    EXPECT_EQ(model->FindNode("Nope"), -1);
    ExpectNear(model->nodes[0].position, {-1, 2, 3}, "parent position mirrored");
    // In glTF the hook ends at (1 + 1, 2, 3); mirrored, at (−2, 2, 3). In the engine the
    // mirrored turn is −90° about Y, which takes +Z to −X: the same point.
    auto global = model->GlobalMatrices(model->RestPose());
    ExpectNear(global[1].MultiplyPoint3x4({0, 0, 0}), {-2, 2, 3}, "child world position");
    ASSERT_EQ(model->meshes[0].size(), 2u) << "one primitive per material";
    EXPECT_EQ(model->meshes[0][1].material.color, Color(0, 0, 1, 1));
}

TEST(ModelTest, SkinJointMatricesFollowTheClip) {
    std::string error;
    auto model = LoadBytes(SkinnedStrip().Bytes(), error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->skins.size(), 1u);
    EXPECT_EQ(model->skins[0].joints, (std::vector<int>{0, 1}));
    const ModelPrimitive& p = model->meshes[0][0];
    ASSERT_EQ(p.joints.size(), 4u);
    // Vertex 3 is on the top edge, so its first slot names the second joint.
    EXPECT_EQ(p.joints[3][0], 1);
    EXPECT_EQ(p.weights[3][0], 1.f);
    const AnimationClip* clip = model->FindClip("Bend");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 1.f);

    // The strip's tip (0, 2, 0) hangs on Bone1. Bent 90° about glTF's +Z it points to glTF
    // −X, (−1, 1, 0): the engine's (1, 1, 0). Half way, 45°.
    struct Case {
        float time;
        Vector3 tip;
    } cases[] = {
        {0.0f, {0, 2, 0}},                           // rest pose
        {0.5f, {float(kHalf), 1 + float(kHalf), 0}}, // half way
        {1.0f, {1, 1, 0}},                           // the last key
        {5.0f, {1, 1, 0}},                           // past the end holds the last key
    };
    for (const Case& c : cases) {
        // A fresh rest pose for each time: the clip moves one bone, and the other nodes need valid
        // poses before the matrices are worked out.
        auto poses = model->RestPose();
        model->SampleClip(*clip, c.time, poses);
        auto joints = model->JointMatrices(0, poses);
        ASSERT_EQ(joints.size(), 2u);
        // A joint matrix first undoes the bind pose and then applies the bone's current one. At
        // 0.5 s the tip (0, 2, 0) drops to (0, 1, 0) relative to Bone1, turns 45° to (0.707,
        // 0.707, 0) and is lifted by the bone's metre to (0.707, 1.707, 0).
        ExpectNear(joints[1].MultiplyPoint3x4({0, 2, 0}), c.tip,
                   ("tip at t=" + std::to_string(c.time)).c_str());
        ExpectNear(joints[0].MultiplyPoint3x4({0, 0, 0}), {0, 0, 0}, "the root bone does not move");
    }
}

TEST(ModelTest, MalformedFilesGiveClearErrors) {
    // Each damaged file differs from this one in a single respect, so the expected message can be
    // put down to that change.
    std::string good = Triangle().Bytes();
    std::string wrongMagic = good;
    wrongMagic[3] = 'X';
    GltfBuilder far = Triangle();
    // 1000 positions of 12 bytes need 12000 bytes, while the view holds 36.
    far.m.accessors[0].count = 1000; // more vertices than its buffer view holds
    GltfBuilder absurd = Triangle();
    absurd.m.accessors[0].count = size_t(1) << 60; // would overflow the size sums
    GltfBuilder badIndex = Triangle();
    // Indices are two bytes, little-endian, so byte 40 is the low half of the third one. Writing 9
    // there turns index 2 into 9, while the file's structure stays valid.
    badIndex.m.buffers[0].data[36 + 4] = 9; // the third index (bytes 36.. hold the indices)
    GltfBuilder missingAccessor = Triangle();
    // The file has accessors 0 and 1, so 17 refers to nothing.
    missingAccessor.m.meshes[0].primitives[0].attributes["POSITION"] = 17;

    // For the two shortened files just the file name is expected, which leaves the wording of the
    // message open. Twenty bytes are the 12-byte GLB header and one 8-byte chunk header, with no
    // chunk data after them.
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "does not start with \"glTF\""},
        {"wrong magic", wrongMagic, "does not start with \"glTF\""},
        {"truncated", good.substr(0, good.size() - 10), "test.glb"},
        {"header only", good.substr(0, 20), "test.glb"},
        {"accessor past its buffer view", far.Bytes(), "do not fit in buffer view"},
        {"absurd element count", absurd.Bytes(), "do not fit in buffer view"},
        {"index past the vertices", badIndex.Bytes(), "index 9 is out of range (3 vertices)"},
        {"accessor that does not exist", missingAccessor.Bytes(), "accessor 17 does not exist"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadBytes(c.bytes, error)) << c.what;
        // Whatever the cause, the message has to name the file, as a caller loading many models
        // could not place it otherwise.
        EXPECT_THAT(error, HasSubstr("test.glb")) << c.what;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.what;
    }
    std::string error;
    EXPECT_FALSE(Model::Load("/no/such/file.glb", &error));
    EXPECT_THAT(error, HasSubstr("/no/such/file.glb: cannot open"));
    // A folder where the file should be opens but cannot be read as one.
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.File("Folder.glb"));
    EXPECT_FALSE(Model::Load(dir.File("Folder.glb"), &error));
    // The match stops at "cannot", so a failure to open and a failure to read are both accepted.
    EXPECT_THAT(error, HasSubstr("Folder.glb: cannot"));
}

// Models in a temporary asset root: models/Crane.glb (an arm with a hook of two materials).
class ModelTemplateTest : public rendertest::RenderTest {
protected:
    void Configure(EngineConfig& c) override {
        // The folder is kept in a member because the tests go on loading from it after Configure
        // has returned.
        root = std::make_unique<testsupport::TempDir>();
        // The folder is lower case on disk while templates write "Models/Crane"; on a
        // case-sensitive file system the two meet only because the loader maps the name, as the
        // expected "models/Missing.glb" below shows.
        std::filesystem::create_directories(root->path() + "/models");
        c.assetRoots = {root->path()};
        GltfBuilder b;
        int pos = b.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3);
        int idx = b.AddIndices({0, 1, 2});
        int steel = b.AddMaterial("Steel", {0.5, 0.5, 0.5, 1});
        int lamp = b.AddMaterial("Lamp", {1, 1, 1, 1}, {1, 0.8, 0});
        // Arm at (1, 0, 0) loads at (−1, 0, 0). Hook adds (0, −1, 2) to that, which gives the
        // world position (−1, −1, 2) used in the tests.
        int arm = b.AddNode("Arm", b.AddMesh("Arm", {{pos, idx, steel}}), {1, 0, 0});
        b.AddNode("Hook", b.AddMesh("Hook", {{pos, idx, steel}, {pos, idx, lamp}}), {0, -1, 2}, {}, arm);
        // A flat piece whose extras say it casts no shadow (Blender's custom properties).
        int pad = b.AddNode("Pad", b.AddMesh("Pad", {{pos, idx, steel}}), {0, 0, 0});
        // The extras are set on the built node directly. The number 0 stands for false here, and
        // nodes without the key keep the default of casting shadows.
        b.m.nodes[size_t(pad)].extras =
            tinygltf::Value(tinygltf::Value::Object{{"castShadows", tinygltf::Value(0)}});
        b.Write(root->path() + "/models/Crane.glb");
    }
    // The fixed file name is what the expected error texts begin with.
    std::shared_ptr<Template> Parse(const std::string& json, std::string& error) {
        return Template::Parse(json, "Vehicles/Test.json", error);
    }
    std::unique_ptr<testsupport::TempDir> root;
};

TEST_F(ModelTemplateTest, AWholeModelBecomesChildObjects) {
    std::string error;
    // A plain string as "model" takes the whole file: its root nodes become children of the object
    // that carries the key.
    auto t = Parse(R"({"name": "Truck", "children": [{"name": "Visual", "model": "Models/Crane"}]})", error);
    ASSERT_TRUE(t) << error;
    GameObject* truck = Instantiate(t);
    ASSERT_TRUE(truck);
    Transform* arm = truck->transform()->Find("Visual/Arm");
    ASSERT_TRUE(arm);
    ExpectNear(arm->localPosition(), {-1, 0, 0}, "arm pose from the model");
    Transform* hook = arm->Find("Hook");
    ASSERT_TRUE(hook) << "the hierarchy is kept";
    ExpectNear(hook->position(), {-1, -1, 2}, "hook world position");
    // A node with one material carries the mesh itself; a node with several, like Hook, is split
    // into children instead.
    auto* mf = arm->gameObject()->GetComponent<MeshFilter>();
    ASSERT_TRUE(mf && mf->mesh);
    EXPECT_EQ(mf->mesh->vertices.size(), 3u);
    // Two materials: one child each, named after the material.
    ASSERT_TRUE(hook->Find("Steel") && hook->Find("Lamp"));
    auto* lampRenderer = hook->Find("Lamp")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(lampRenderer);
    EXPECT_EQ(lampRenderer->material.emission, Color(1, 0.8f, 0));
    // The part after # names a node, and the comparison is for the same mesh, not an equal one.
    // Editing a mesh through one instance would therefore show in the others.
    EXPECT_EQ(Resources::LoadAsset<Mesh>("Models/Crane#Arm"), mf->mesh) << "meshes are shared";
}

TEST_F(ModelTemplateTest, ANodeMarkedFlatCastsNoShadowAndTheOthersDo) {
    std::string error;
    auto t = Parse(R"({"name": "Yard", "children": [
        {"name": "Pad", "model": {"path": "Models/Crane", "node": "Pad"}},
        {"name": "Arm", "model": {"path": "Models/Crane", "node": "Arm"}}]})",
                   error);
    ASSERT_TRUE(t) << error;
    GameObject* yard = Instantiate(t);
    auto* pad = yard->transform()->Find("Pad")->gameObject()->GetComponent<MeshRenderer>();
    auto* arm = yard->transform()->Find("Arm")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(pad && arm);
    // The flag affects casting alone, which is why receiving is checked separately.
    EXPECT_EQ(pad->shadowCastingMode, ShadowCastingMode::Off);
    EXPECT_TRUE(pad->receiveShadows) << "it still shows the shadows of others";
    EXPECT_EQ(arm->shadowCastingMode, ShadowCastingMode::On);
}

TEST_F(ModelTemplateTest, ANodeCanDressAnExistingObject) {
    std::string error;
    auto t = Parse(R"({"name": "Truck", "children": [
        {"id": 5, "name": "Wheel", "transform": {"position": [0, 0.3, 0]},
         "model": {"path": "Models/Crane", "node": "Arm"}}],
        "components": [{"type": "Camera", "enabled": false}]})",
                   error);
    ASSERT_TRUE(t) << error;
    GameObject* truck = Instantiate(t);
    Transform* wheel = truck->transform()->Find("Wheel");
    ASSERT_TRUE(wheel);
    // The object takes the place of the Arm node, so the node's own offset of (−1, 0, 0) must not
    // be added or replace this position.
    ExpectNear(wheel->localPosition(), {0, 0.3f, 0}, "the object keeps its own pose");
    EXPECT_TRUE(wheel->gameObject()->GetComponent<MeshFilter>()) << "the node's mesh is on the object";
    EXPECT_TRUE(wheel->Find("Hook")) << "and its children under it";
}

TEST_F(ModelTemplateTest, ANodePlacedTwiceInOneFileGivesEachPlaceItsOwnCopy) {
    std::string error;
    auto t = Parse(R"({"name": "Yard", "children": [
        {"name": "Left", "transform": {"position": [-4, 0, 0]}, "model": {"path": "Models/Crane", "node": "Arm"}},
        {"name": "Right", "transform": {"position": [4, 0, 0]}, "model": {"path": "Models/Crane", "node": "Arm"}},
        {"name": "Whole", "model": "Models/Crane"}]})",
                   error);
    ASSERT_TRUE(t) << error;
    GameObject* yard = Instantiate(t);
    Transform* left = yard->transform()->Find("Left");
    Transform* right = yard->transform()->Find("Right");
    ASSERT_TRUE(left && right);
    ExpectNear(left->localPosition(), {-4, 0, 0}, "the first place keeps its pose");
    ExpectNear(right->localPosition(), {4, 0, 0}, "the second place keeps its pose");
    Transform* leftHook = left->Find("Hook");
    Transform* rightHook = right->Find("Hook");
    ASSERT_TRUE(leftHook && rightHook);
    EXPECT_NE(leftHook, rightHook);
    // Right stands at (4, 0, 0) in place of Arm, and Hook's own offset (0, −1, 2) leads to (4, −1,
    // 2). A child shared with or attached to the left copy would end up near x = −4.
    ExpectNear(rightHook->position(), {4, -1, 2}, "the second copy's child follows its own parent");
    EXPECT_TRUE(left->gameObject()->GetComponent<MeshFilter>() &&
                right->gameObject()->GetComponent<MeshFilter>());
    EXPECT_TRUE(yard->transform()->Find("Whole/Arm/Hook")) << "the whole model beside its nodes";

    // A wrong node is reported at every place that names it.
    auto bad = Parse(R"({"children": [{"model": {"path": "Models/Crane", "node": "Boom"}},
                                      {"model": {"path": "Models/Crane", "node": "Boom"}}]})",
                     error);
    EXPECT_FALSE(bad);
    // Both places have to be in the same error text, so parsing must carry on past the first
    // mistake and collect the messages.
    EXPECT_THAT(error, HasSubstr("/children/0/model/node:"));
    EXPECT_THAT(error, HasSubstr("/children/1/model/node:"));
}

TEST_F(ModelTemplateTest, MistakesAreLoadErrorsNamingTheFileAndThePlace) {
    // Place and message are matched separately, so the text between them may change. The place is
    // the path through the JSON, with array positions counted from 0.
    struct Case {
        const char* json;
        const char* place;
        const char* message;
    } cases[] = {
        {R"({"children": [{"model": "Models/Missing"}]})",
         "Vehicles/Test.json: /children/0/model:", "models/Missing.glb is in none of"},
        {R"({"children": [{"model": {"path": "Models/Crane", "node": "Boom"}}]})",
         "Vehicles/Test.json: /children/0/model/node:", "has no node \"Boom\" (its nodes: Arm, Hook, Pad)"},
        {R"({"model": {"path": "Models/Crane", "nod": "Arm"}})", "/model/nod:", "unknown key"},
        {R"({"model": 3})", "/model:", "expected a model path"},
        {R"({"components": [{"type": "MeshFilter", "fields": {"mesh": "Models/Crane#Nope"}}]})",
         "/components/0/fields/mesh", "has no node \"Nope\" with a mesh"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Declared inside the loop so that a message left by an earlier case cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(Parse(c.json, error)) << c.json;
        EXPECT_THAT(error, HasSubstr(c.place)) << c.json;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.json;
    }
}

// The shipped assets as the only asset root.
class ShippedModelTest : public rendertest::RenderTest {
protected:
    void Configure(EngineConfig& c) override { c.assetRoots = {testsupport::SourceDir() + "/assets"}; }
};

TEST_F(ShippedModelTest, EveryCommittedModelCopiesIntoATemplateAndDraws) {
    // Counts the files the loop really handled; without the check at the end, a folder with no
    // models would pass.
    int models = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(testsupport::SourceDir() + "/assets/models")) {
        if (entry.path().extension() != ".glb") continue;
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++models;
        // Opened before parsing, so that errors logged while loading or instantiating also count
        // in the check below.
        LogCapture log;
        std::string error;
        // The file's stem goes into the JSON unescaped, so a model's name must not contain quotes
        // or backslashes.
        auto t = Template::Parse(R"({"name": "Holder", "model": "Models/)" + name + R"("})", name, error);
        ASSERT_TRUE(t) << error;
        GameObject* holder = Instantiate(t);
        ASSERT_TRUE(holder);
        // Every mesh node became an object that draws its mesh.
        auto model = Resources::LoadAsset<Model>("Models/" + name);
        ASSERT_TRUE(model);
        int drawn = 0, triangles = 0;
        for (MeshRenderer* r : holder->GetComponentsInChildren<MeshRenderer>()) {
            auto* mf = r->gameObject()->GetComponent<MeshFilter>();
            ASSERT_TRUE(mf && mf->mesh);
            ++drawn;
            triangles += mf->mesh->triangleCount();
        }
        // A skinned node draws through its own renderer, bound to the copied joints.
        for (SkinnedMeshRenderer* r : holder->GetComponentsInChildren<SkinnedMeshRenderer>()) {
            ASSERT_TRUE(r->sharedMesh);
            EXPECT_FALSE(r->bones().empty()) << r->name() << " found its joints";
            ++drawn;
            triangles += r->sharedMesh->triangleCount();
        }
        EXPECT_GT(drawn, 0);
        // The sums match only if each primitive was copied exactly as often as the model holds it:
        // a dropped part makes the total too small, a doubled one too large.
        EXPECT_EQ(triangles, model->TriangleCount());
        EXPECT_EQ(log.Count(LogType::Error), 0);
        // Destroyed at once, so the next model is instantiated without this one's objects around.
        GameObject::DestroyImmediate(holder);
    }
    EXPECT_GE(models, 2);
}

TEST_F(ModelTemplateTest, InstancesRepaintAModelsMaterialPartByOverride) {
    // The base template is written during the test and must be on disk before Parse follows the
    // "template" reference to it.
    std::filesystem::create_directories(root->path() + "/resources/Vehicles");
    std::ofstream(root->path() + "/resources/Vehicles/Crane.json")
        << R"({"name": "Crane", "children": [{"name": "Visual", "model": "Models/Crane"}]})";
    std::string error;
    // The override's path goes down by object name: the Visual holder, the model's nodes Arm and
    // Hook, then the child named after the material. Renaming a material in the model would break
    // such overrides.
    auto t = Parse(R"({"template": "Vehicles/Crane", "overrides": [
        {"path": "Visual/Arm/Hook/Lamp", "component": "MeshRenderer", "fields": {"material": {"color": [0, 0, 1]}}}]})",
                   error);
    ASSERT_TRUE(t) << error;
    GameObject* crane = Instantiate(t);
    auto* lamp = crane->transform()->Find("Visual/Arm/Hook/Lamp")->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_EQ(lamp->material.color, Color(0, 0, 1, 1)) << "repainted";
    // The override names the colour alone, and material values are merged one by one. Replacing
    // the whole material would lose this emission.
    EXPECT_EQ(lamp->material.emission, Color(1, 0.8f, 0)) << "the model's other material values stay";
    auto* steel =
        crane->transform()->Find("Visual/Arm/Hook/Steel")->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_EQ(steel->material.color, Color(0.5f, 0.5f, 0.5f, 1)) << "other parts keep the model's paint";
}

} // namespace
