// Every committed model (assets/models/*.glb) against what its script in tools/models/
// declares in <name>.parts.json: it loads, has the parts templates refer to, stays within its
// triangle budget, and faces the engine's way (front on +Z, faces outward).
#include "engine/render/Model.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

struct Declared {
    std::string name;
    std::vector<std::string> parts;
    int budget = 0;
};

std::vector<Declared> DeclaredModels() {
    std::vector<Declared> out;
    std::string dir = testsupport::SourceDir() + "/tools/models";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string file = entry.path().string();
        if (!file.ends_with(".parts.json")) continue;
        auto j = nlohmann::json::parse(std::ifstream(file));
        Declared d;
        d.name = j.at("model").get<std::string>();
        d.parts = j.at("parts").get<std::vector<std::string>>();
        d.budget = j.at("triangleBudget").get<int>();
        out.push_back(d);
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return out;
}

// Mean of normal · (direction from the centre of the mesh) over the vertices: positive when
// the faces point away from the middle of a solid shape.
float Outwardness(const Mesh& mesh) {
    Vector3 c = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
    float sum = 0;
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        sum += Vector3::Dot(mesh.normals[i], (mesh.vertices[i] - c).normalized());
    return sum / float(mesh.vertices.size());
}

} // namespace

TEST(CommittedModelsTest, EveryModelHasItsDeclaredPartsWithinItsBudget) {
    auto models = DeclaredModels();
    ASSERT_FALSE(models.empty()) << "no tools/models/*.parts.json";
    for (const Declared& d : models) {
        std::string file = testsupport::SourceDir() + "/assets/models/" + d.name + ".glb";
        std::string error;
        auto model = Model::Load(file, &error);
        ASSERT_TRUE(model) << error;
        for (const std::string& part : d.parts)
            EXPECT_GE(model->FindNode(part), 0) << d.name << " has no part " << part;
        EXPECT_LE(model->TriangleCount(), d.budget) << d.name;
        EXPECT_GT(model->TriangleCount(), 0) << d.name;
        for (const auto& mesh : model->meshes)
            for (const ModelPrimitive& p : mesh) {
                EXPECT_EQ(p.mesh->normals.size(), p.mesh->vertices.size()) << d.name;
                if (p.mesh->boundsMax().y - p.mesh->boundsMin().y < 0.005f) {
                    // Flat pieces (markings, ground rings) lie on the ground facing up.
                    float up = 0;
                    for (const Vector3& n : p.mesh->normals)
                        up += n.y / float(p.mesh->normals.size());
                    EXPECT_GT(up, 0.99f) << d.name << " " << p.materialName << " does not face up";
                } else {
                    EXPECT_GT(Outwardness(*p.mesh), 0.f)
                        << d.name << " " << p.materialName << " faces inward";
                }
            }
    }
}

TEST(CommittedModelsTest, TheCarFacesPlusZWithItsLeftWheelsOnMinusX) {
    auto model = Model::Load(testsupport::SourceDir() + "/assets/models/Car.glb");
    ASSERT_TRUE(model);
    auto global = model->GlobalMatrices(model->RestPose());
    auto at = [&](const char* node) {
        return global[size_t(model->FindNode(node))].MultiplyPoint3x4({0, 0, 0});
    };
    EXPECT_LT(at("WheelFL").x, 0);
    EXPECT_GT(at("WheelFR").x, 0);
    EXPECT_GT(at("WheelFL").z, 0);
    EXPECT_LT(at("WheelRL").z, 0);
    // Head lamps at the front, tail lamps at the back.
    const auto& body = model->meshes[size_t(model->nodes[size_t(model->FindNode("Body"))].mesh)];
    for (const ModelPrimitive& p : body) {
        if (p.materialName == "HeadLight") {
            EXPECT_GT(p.mesh->boundsMin().z, 1.5f);
        }
        if (p.materialName == "TailLight") {
            EXPECT_LT(p.mesh->boundsMax().z, -1.5f);
        }
    }
}

TEST(CommittedModelsTest, KitPiecesKeepTheirPaletteColours) {
    auto model = Model::Load(testsupport::SourceDir() + "/assets/models/CityKit.glb");
    ASSERT_TRUE(model);
    // Pieces are painted with vertex colours; each distinct colour is a part of the piece
    // (asphalt, lines, kerb, paving, joints; trunk and two greens).
    for (auto [node, colours] : {std::pair{"RoadStraight", 5}, {"Tree", 3}}) {
        int n = model->FindNode(node);
        ASSERT_GE(n, 0) << node;
        const Mesh& mesh = *model->meshes[size_t(model->nodes[size_t(n)].mesh)][0].mesh;
        std::vector<Color> seen;
        for (const Color& c : mesh.colors)
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        EXPECT_EQ(int(seen.size()), colours) << node << ": " << ::testing::PrintToString(seen);
    }
}

TEST(CommittedModelsTest, ThePassengerWalksWithItsLegsSwingingForwardAndBack) {
    auto model = Model::Load(testsupport::SourceDir() + "/assets/models/Passenger.glb");
    ASSERT_TRUE(model);
    int figure = model->FindNode("Figure");
    ASSERT_GE(figure, 0);
    int skin = model->nodes[size_t(figure)].skin;
    ASSERT_GE(skin, 0);
    const ModelSkin& s = model->skins[size_t(skin)];
    auto jointIndex = [&](const char* bone) {
        int node = model->FindNode(bone);
        for (size_t k = 0; k < s.joints.size(); ++k)
            if (s.joints[k] == node) return k;
        ADD_FAILURE() << "no joint " << bone;
        return size_t(0);
    };
    // In the rest pose every joint matrix is the identity: bind pose and inverse bind
    // matrices came through the mirror the same way.
    for (const Matrix4x4& m : model->JointMatrices(skin, model->RestPose()))
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(m(r, c), r == c ? 1.f : 0.f, 1e-3f);

    const AnimationClip* walk = model->FindClip("Walk");
    ASSERT_TRUE(walk && model->FindClip("Idle"));
    EXPECT_NEAR(walk->length, 1.0f, 0.01f);
    auto poses = model->RestPose();
    model->SampleClip(*walk, 0.0f, poses);
    auto joints = model->JointMatrices(skin, poses);
    // The feet swing in the walking plane (along z, the figure's forward), in opposite
    // directions, and stay on their own side.
    Vector3 leftFoot = joints[jointIndex("LegL")].MultiplyPoint3x4({-0.1f, 0.05f, 0});
    Vector3 rightFoot = joints[jointIndex("LegR")].MultiplyPoint3x4({0.1f, 0.05f, 0});
    EXPECT_GT(std::abs(leftFoot.z), 0.3f);
    EXPECT_LT(leftFoot.z * rightFoot.z, 0.f);
    EXPECT_NEAR(leftFoot.x, -0.1f, 0.02f);
    EXPECT_NEAR(rightFoot.x, 0.1f, 0.02f);
}
