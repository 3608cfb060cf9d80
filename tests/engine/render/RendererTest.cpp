// The scene renderer as the null back end runs it: what gets drawn (culling by frustum,
// layer, enabled and active state), outline passes, trails, screenshots without pixels, and
// render components read from designer data.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMeshLabel.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using namespace engine;
using ::testing::HasSubstr;

// Gives each test a running headless engine with one camera and an otherwise empty scene, so the
// frame statistics count just what the test adds. The tests place things at positive z to be in
// view.
class RendererTest : public rendertest::RenderTest {
protected:
    Camera* camera = nullptr;
    void SetUp() override {
        // The base set-up comes first: the camera object below needs the engine and its registered
        // types.
        RenderTest::SetUp();
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        // A plain colour keeps the sky out of the statistics; a skybox would add one to each
        // drawCalls figure below.
        camera->clearFlags = CameraClearFlags::SolidColor;
    }
    GameObject* Box(Vector3 pos) {
        GameObject* go = CreatePrimitive(PrimitiveType::Cube);
        go->transform()->SetPosition(pos);
        return go;
    }
    /// Renderer draws of the next frame (before instancing).
    int Draws() {
        // The statistics describe the last frame drawn, so the step has to come before the read. A
        // change to the scene shows in the count only after it.
        Step();
        return RenderFrameStats().items;
    }
};

// Starts from two boxes in view, one behind the camera and one too far away, then takes the
// visible ones out in one way at a time. Each change is undone before the next, so a count of 1
// can be put down to a single cause.
TEST_F(RendererTest, DrawsWhatTheCameraSees) {
    GameObject* a = Box({0, 0, 5});
    GameObject* b = Box({1, 0, 8});
    GameObject* behind = Box({0, 0, -5});
    GameObject* beyond = Box({0, 0, 2000});
    EXPECT_EQ(Draws(), 2);
    // A cube has 6 faces of 2 triangles, so two boxes give 2 × 12 = 24.
    EXPECT_EQ(RenderFrameStats().triangles, 24);
    EXPECT_TRUE(a->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_FALSE(behind->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_FALSE(beyond->GetComponent<MeshRenderer>()->isVisible());

    // Switched off, on a layer the camera skips, or without a mesh: not drawn.
    a->GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(Draws(), 1);
    a->GetComponent<MeshRenderer>()->SetEnabled(true);
    b->SetLayer(5);
    // The mask has one bit per layer. Clearing bit 5 hides b, which was just moved to layer 5, and
    // leaves a in view.
    camera->cullingMask = ~(1 << 5);
    EXPECT_EQ(Draws(), 1);
    camera->cullingMask = LayerMask::Everything;
    b->SetActive(false);
    EXPECT_EQ(Draws(), 1);
    b->SetActive(true);
    // This one is not undone: b stays without a mesh, so once a is destroyed nothing is left to
    // draw.
    b->GetComponent<MeshFilter>()->mesh.reset();
    EXPECT_EQ(Draws(), 1);
    // Destroy gets a whole frame to take effect before the count, unlike DestroyImmediate in a
    // later test, where the very next frame must show the change.
    Object::Destroy(a);
    Step();
    EXPECT_EQ(Draws(), 0);

    // A box only partly in view still counts; the sky is one more draw call.
    Box({2.0f, 0, 5});
    EXPECT_EQ(Draws(), 1);
    camera->clearFlags = CameraClearFlags::Skybox;
    Step();
    EXPECT_EQ(RenderFrameStats().drawCalls, 2);
    // No camera: nothing drawn.
    camera->SetEnabled(false);
    EXPECT_EQ(Draws(), 0);
    EXPECT_EQ(RenderFrameStats().cameras, 0);
}

// Items count renderers, while draw calls count what is left after grouping. The test adds one
// difference at a time and checks how many groups come out.
TEST_F(RendererTest, SameMeshAndStateDrawInstancedTogether) {
    for (int i = 0; i < 70; ++i)
        Box({float(i % 10) * 0.3f - 1.5f, float(i / 10) * 0.3f - 1.0f, 8});
    // Identical to the 70 others but apart from them, so that a small light can later reach it
    // alone. 71 equal boxes at 64 per draw make two draws, 64 + 7.
    Box({2, 2, 8});
    Step();
    EXPECT_EQ(RenderFrameStats().items, 71);
    EXPECT_EQ(RenderFrameStats().drawCalls, 2) << "64 per instanced draw";
    // Another texture, another mesh, a blended material: draws of their own.
    GameObject* textured = Box({0, 0, 6});
    textured->GetComponent<MeshRenderer>()->material.mainTexture = Texture::Filled(2, 2, Color::red());
    GameObject* ball = CreatePrimitive(PrimitiveType::Sphere);
    ball->transform()->SetPosition({1, 0, 6});
    GameObject* glass = Box({-1, 0, 6});
    glass->GetComponent<MeshRenderer>()->material.renderMode = RenderMode::Transparent;
    Step();
    EXPECT_EQ(RenderFrameStats().items, 74);
    // The two draws of plain boxes stay as they were, and the textured box, the sphere and the
    // transparent box add one each: 2 + 3 = 5.
    EXPECT_EQ(RenderFrameStats().drawCalls, 5);
    // A point light reaching only the lone box splits it from the others.
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->SetPosition({2, 2, 7});
    Light* l = lamp->AddComponent<Light>();
    // The lone box's front face is at z = 7.5, just 0.5 from the lamp at z = 7, and the other
    // boxes are farther off. The 70 unlit boxes still need two draws (64 + 6), the lit one takes
    // its own, and with the three special objects that makes 6.
    l->range = 0.5f;
    Step();
    EXPECT_EQ(RenderFrameStats().drawCalls, 6);
}

TEST_F(RendererTest, OutlineAddsTwoPassesPerMeshWhileEnabled) {
    GameObject* car = Box({0, 0, 6});
    GameObject* wheel = Box({0.5f, -0.5f, 6});
    // The outline sits on the car alone; making the wheel its child is what brings the wheel's
    // mesh into the rim passes.
    wheel->transform()->SetParent(car->transform());
    Outline* o = car->AddComponent<Outline>();
    Step();
    EXPECT_EQ(RenderFrameStats().drawCalls, 1 + 2 * 2) << "both boxes in one draw, two rim passes each";
    o->SetEnabled(false);
    Step();
    EXPECT_EQ(RenderFrameStats().drawCalls, 1);
    o->SetEnabled(true);
    // A width of 0 must cost nothing even though the component is enabled, so the count falls back
    // to the one instanced draw.
    o->outlineWidth = 0;
    Step();
    EXPECT_EQ(RenderFrameStats().drawCalls, 1);
}

TEST_F(RendererTest, RenderersFindTheirMeshesAgainAfterTheObjectsChange) {
    // A renderer whose filter comes later, goes, and comes back; an outline whose object
    // gains, hides and loses a child: each change shows in the next frame.
    GameObject* go = GameObject::Create("Late");
    go->transform()->SetPosition({0, 0, 5});
    // A renderer without a filter is allowed and simply draws nothing.
    go->AddComponent<MeshRenderer>();
    EXPECT_EQ(Draws(), 0);
    auto* filter = go->AddComponent<MeshFilter>();
    filter->mesh = Mesh::Primitive(PrimitiveType::Cube);
    EXPECT_EQ(Draws(), 1);
    Object::DestroyImmediate(filter);
    EXPECT_EQ(Draws(), 0);
    // The old filter pointer is dead after DestroyImmediate, so a new component is added. A
    // different shape is used so that the renderer has to pick up the new mesh.
    go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Sphere);
    EXPECT_EQ(Draws(), 1);

    // Draw calls: the sphere, the box (the wheel's box instanced with it) and two rim passes
    // per outlined mesh.
    GameObject* car = Box({0, 0, 6});
    car->AddComponent<Outline>();
    // Steps first and then reads, as Draws does, but returns draw calls, because rim passes show
    // up there.
    auto drawCalls = [&] {
        Step();
        return RenderFrameStats().drawCalls;
    };
    EXPECT_EQ(drawCalls(), 2 + 2);
    GameObject* wheel = Box({0.5f, -0.5f, 6});
    wheel->transform()->SetParent(car->transform());
    // The wheel shares the box's instanced draw, so the first 2 does not change and only the rim
    // passes grow, from 2 to 4.
    EXPECT_EQ(drawCalls(), 2 + 2 * 2);
    // Hiding the child takes away its two rim passes along with its own box; showing it again must
    // bring them back without touching the Outline component.
    wheel->SetActive(false);
    EXPECT_EQ(drawCalls(), 2 + 2);
    wheel->SetActive(true);
    EXPECT_EQ(drawCalls(), 2 + 2 * 2);
    Object::DestroyImmediate(wheel);
    EXPECT_EQ(drawCalls(), 2 + 2);
}

// Puts one of each remaining kind of renderer in view and counts items, then empties or disables
// all but the particles to show that each kind drops out when it has nothing to draw.
TEST_F(RendererTest, EveryKindOfRendererDrawsOnce) {
    GameObject* go = GameObject::Create("Things");
    go->transform()->SetPosition({0, 0, 6});
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->positions = {{-1, 0, 6}, {1, 0, 6}, {1, 1, 6}};
    auto* label = GameObject::Create("Label")->AddComponent<TextMeshLabel>();
    label->transform()->SetPosition({0, 1, 6});
    label->text = "Hello";
    label->backgroundColor = Color(1, 1, 1, 0.5f);
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->transform()->SetPosition({0, 0, 6});
    // With no steady emission the five particles emitted by hand are the whole population, which
    // makes the exact count below possible. However many there are, the system is one item.
    ps->emissionRate = 0;
    ps->Emit(5);
    auto* body = GameObject::Create("Figure")->AddComponent<SkinnedMeshRenderer>();
    body->transform()->SetPosition({0, -1, 6});
    body->sharedMesh = Mesh::Primitive(PrimitiveType::Capsule);
    auto* sign = GameObject::Create("Sign")->AddComponent<SpriteRenderer>();
    sign->transform()->SetPosition({1, 1, 6});
    sign->sprite = Sprite::Create(Texture::Filled(64, 32, Color::white()));
    // The line, the label's panel and its text, the particles, the figure's body, the sprite.
    EXPECT_EQ(Draws(), 6);
    EXPECT_EQ(RenderFrameStats().particles, 5);
    // One point makes no line segment. The label needs both its text and its panel gone, since
    // each is an item of its own. What remains is the particle system.
    line->SetPositionCount(1);
    label->text.clear();
    label->backgroundColor = Color::clear();
    body->SetEnabled(false);
    sign->sprite.reset();
    EXPECT_EQ(Draws(), 1);
}

TEST_F(RendererTest, HeadlessRunWithoutCollectionSkipsTheSceneButKeepsSimulating) {
    RenderOptions o;
    o.headless = true;
    o.headlessCollect = false;
    // Installing again replaces the renderer the fixture set up, so the option applies from the
    // next frame.
    InstallRender(*engine, o);
    GameObject* box = Box({0, 0, 5});
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->transform()->SetPosition({0, 0, 6});
    ps->emissionRate = 60;
    Step(10);
    // The frames count, draw nothing and leave every renderer unseen...
    EXPECT_EQ(RenderFrameStats().frame, 10);
    EXPECT_EQ(RenderFrameStats().items, 0);
    EXPECT_EQ(RenderFrameStats().cameras, 0);
    EXPECT_FALSE(box->GetComponent<MeshRenderer>()->isVisible());
    // ...while the particles, which gameplay may collide with, still advance.
    EXPECT_GT(ps->particleCount(), 0);

    o.headlessCollect = true;
    InstallRender(*engine, o);
    // With collection back on, the box and the particle system are two items, and the box's
    // visibility is filled in again.
    EXPECT_EQ(Draws(), 2);
    EXPECT_TRUE(box->GetComponent<MeshRenderer>()->isVisible());
}

TEST_F(RendererTest, TrailRecordsAndForgetsPoints) {
    GameObject* go = GameObject::Create("Car");
    go->transform()->SetPosition({0, 0, 5});
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    // Twenty steps of 0.05 cover 1 m, which at one point per 0.1 m gives about 10 points. The
    // tolerance of 1 allows for a distance that rounds to just under 0.1 and so waits one more
    // frame.
    for (int i = 0; i < 20; ++i) {
        go->transform()->Translate({0.05f, 0, 0}, Space::World);
        Step();
    }
    // A point every other frame (0.1 m apart at 0.05 m a frame).
    EXPECT_NEAR(trail->positionCount(), 10, 1);
    // The newest point may lag behind the object, but by no more than the spacing between points.
    EXPECT_LE(go->transform()->position().x - trail->GetPosition(trail->positionCount() - 1).x, 0.1f);
    trail->emitting = false;
    // Recording is off and 0.6 s is longer than the trail's 0.5 s, so even the newest point has to
    // expire.
    Simulate(0.6f);
    EXPECT_EQ(trail->positionCount(), 0) << "points older than time are gone";
    trail->emitting = true;
    // The first point after an empty trail does not need any movement; the frames after it do, so
    // three frames still give one.
    Step(3);
    EXPECT_EQ(trail->positionCount(), 1) << "standing still adds one point";
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(MeshTest, PrimitivesHaveTheirSizesAndFaceOutwards) {
    struct Row {
        PrimitiveType type;
        Vector3 min, max;
    } rows[] = {
        {PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}},
        {PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Row& r : rows) {
        const Mesh& m = *Mesh::Primitive(r.type);
        // The tolerance leaves room for curved shapes that are built from flat faces and may fall
        // slightly short of their ideal size.
        EXPECT_LT((m.boundsMin() - r.min).magnitude(), 0.02f) << m.name;
        EXPECT_LT((m.boundsMax() - r.max).magnitude(), 0.02f) << m.name;
        // Clockwise seen from the front: (b − a) × (c − a) points the way the normals do.
        for (size_t i = 0; i < m.triangles.size(); i += 3) {
            uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
            Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
            // The three corner normals are added because on a curved shape each one leans away
            // from the face's own direction; their sum still points to the front side. A wrong
            // winding gives a negative product.
            ASSERT_GT(Vector3::Dot(n, m.normals[a] + m.normals[b] + m.normals[c]), 0.0f)
                << m.name << " triangle " << i / 3;
        }
    }
    // The quad faces −Z, towards a camera looking along +Z; the plane faces up.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->normals[0], Vector3::back());
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->normals[0], Vector3::up());
    // Lookup by name ignores the capital and returns the very same shared mesh, not a copy; an
    // unknown name gives null.
    EXPECT_EQ(Mesh::PrimitiveByName("cube"), Mesh::Primitive(PrimitiveType::Cube));
    EXPECT_EQ(Mesh::PrimitiveByName("Teapot"), nullptr);
}

TEST_F(RendererTest, MeshesMadeInCodeDraw) {
    auto tri = std::make_shared<Mesh>();
    tri->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    tri->triangles = {0, 1, 2};
    tri->RecalculateNormals();
    // Worked through: the edges are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0,
    // −1), which is back.
    EXPECT_EQ(tri->normals[0], Vector3::back()) << "clockwise seen from −Z faces −Z";
    GameObject* go = GameObject::Create("Triangle");
    go->transform()->SetPosition({0, 0, 4});
    go->AddComponent<MeshFilter>()->mesh = tri;
    go->AddComponent<MeshRenderer>();
    EXPECT_EQ(Draws(), 1) << "bounds follow the vertices without UploadChanges";
    // Moved behind the camera, the triangle must be culled, so the bounds worked out from its
    // vertices have to follow the object as well.
    go->transform()->SetPosition({0, 0, -4});
    EXPECT_EQ(Draws(), 0);
}

// Covers both ways to ask for a picture: a direct request, which is refused with a warning, and a
// path in the options, which must leave no file and a warning naming it once the engine has shut
// down.
TEST_F(RendererTest, HeadlessScreenshotsWriteNothingAndWarn) {
    testsupport::TempDir dir;
    LogCapture log;
    EXPECT_FALSE(RequestScreenshot(dir.File("shot.png")));
    EXPECT_TRUE(log.Contains("headless", LogType::Warning));
    EXPECT_EQ(CaptureFrame(), nullptr);
    RenderOptions o;
    o.screenshotPath = dir.File("last.png");
    InstallRender(*engine, o);
    Step();
    // Shut down by hand, because the file and the warning are checked after the end of the run.
    engine->Shutdown();
    EXPECT_FALSE(std::filesystem::exists(dir.File("last.png")));
    EXPECT_TRUE(log.Contains("last.png", LogType::Warning));
}

// Reads one template holding several component types and compares fields with the JSON, covering
// the different value forms: colours as hex text or number arrays, enums and meshes by name,
// nested objects and lists.
TEST_F(RendererTest, ComponentsReadFromDesignerData) {
    const char* json = R"({
        "name": "Rig",
        "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Cylinder"}},
            {"type": "MeshRenderer", "fields": {"material": {"color": "#FF8000", "renderMode": "Transparent",
                                                             "emission": [0.1, 0.2, 0.3], "smoothness": 0.9}}},
            {"type": "Light", "fields": {"type": "Spot", "color": [0, 1, 0], "intensity": 2.5, "range": 12,
                                         "spotAngle": 45}},
            {"type": "ParticleSystem", "fields": {"startSpeed": 12, "bursts": [{"time": 0.5, "count": 40}],
                                                  "simulationSpace": "World", "collision": true,
                                                  "collidesWith": 5, "playOnAwake": false}},
            {"type": "Outline", "enabled": false, "fields": {"outlineColor": "#00FF00", "outlineWidth": 6}}
        ],
        "children": [
            {"name": "Cam", "components": [{"type": "Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.1,
                                                                          "farClipPlane": 250, "depth": 3}}]}
        ]
    })";
    std::string error;
    auto t = Template::Parse(json, "Rig.json", error);
    ASSERT_TRUE(t) << error;
    GameObject* rig = Instantiate(t);
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->GetComponent<MeshFilter>()->mesh, Mesh::Primitive(PrimitiveType::Cylinder));
    const Material& m = rig->GetComponent<MeshRenderer>()->material;
    // 80 in hex is 128, so the green part is 128 / 255, about 0.502, and not exactly one half.
    EXPECT_EQ(m.color, Color(1, 128 / 255.0f, 0));
    EXPECT_EQ(m.renderMode, RenderMode::Transparent);
    // Three numbers are enough for a colour; the alpha takes the same default as the
    // three-argument constructor.
    EXPECT_EQ(m.emission, Color(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(m.smoothness, 0.9f);
    Light* l = rig->GetComponent<Light>();
    EXPECT_EQ(l->type, LightType::Spot);
    EXPECT_EQ(l->color, Color::green());
    EXPECT_FLOAT_EQ(l->intensity, 2.5f);
    EXPECT_FLOAT_EQ(l->range, 12);
    EXPECT_FLOAT_EQ(l->spotAngle, 45);
    ParticleSystem* ps = rig->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(ps->startSpeed, 12);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 40);
    EXPECT_EQ(ps->simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_TRUE(ps->collision);
    // The number is taken as the mask itself, so 5 means bits 0 and 2, not layer 5.
    EXPECT_EQ(ps->collidesWith.value, 5);
    EXPECT_FALSE(ps->isPlaying()) << "playOnAwake off";
    EXPECT_FALSE(rig->GetComponent<Outline>()->enabled());
    EXPECT_FLOAT_EQ(rig->GetComponent<Outline>()->outlineWidth, 6);
    Camera* cam = rig->GetComponentInChildren<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 250);
    EXPECT_FLOAT_EQ(cam->depth, 3);

    // An unknown mesh name is an error naming the file and the place.
    LogCapture log;
    // The file name given to Parse and the path to the field both have to reach the message, so
    // that a designer can find the wrong value.
    auto bad = Template::Parse(R"({"components": [{"type": "MeshFilter", "fields": {"mesh": "Teapot"}}]})",
                               "Bad.json", error);
    EXPECT_FALSE(bad);
    EXPECT_THAT(error, HasSubstr("Bad.json"));
    EXPECT_THAT(error, HasSubstr("/components/0/fields/mesh"));
    EXPECT_THAT(error, HasSubstr("Teapot"));
}

TEST(MeshTest, ClosedOnlyWhenEveryEdgeIsSharedAndTheFrontsFaceOut) {
    // A cube with a vertex per corner of each face (flat shading), as the models have it.
    auto cube = [](Vector3 offset) {
        auto m = std::make_shared<Mesh>();
        const Mesh& unit = *Mesh::Primitive(PrimitiveType::Cube);
        for (Vector3 v : unit.vertices)
            m->vertices.push_back(v + offset);
        m->triangles = unit.triangles;
        m->UploadChanges();
        return m;
    };
    auto flipped = [](std::shared_ptr<Mesh> m) {
        // Swapping two corners turns a triangle round: (0, 1, 2) becomes (0, 2, 1). The mesh
        // passed in is itself edited and handed back, so it should not be in use elsewhere.
        for (size_t i = 0; i < m->triangles.size(); i += 3)
            std::swap(m->triangles[i + 1], m->triangles[i + 2]);
        m->UploadChanges();
        return m;
    };
    auto withoutLast = [](std::shared_ptr<Mesh> m) {
        m->triangles.resize(m->triangles.size() - 6); // one face of the cube open
        m->UploadChanges();
        return m;
    };
    auto twoCubes = [&](bool secondFlipped) {
        auto a = cube({0, 0, 0});
        auto b = cube({3, 0, 0});
        if (secondFlipped) b = flipped(b);
        // The second cube's indices count from its own first vertex. With 4 corners on each of 6
        // faces the first cube has 24 vertices, so index 0 of the second becomes 24.
        auto base = uint32_t(a->vertices.size());
        a->vertices.insert(a->vertices.end(), b->vertices.begin(), b->vertices.end());
        for (uint32_t i : b->triangles)
            a->triangles.push_back(base + i);
        a->UploadChanges();
        return a;
    };
    auto card = [] {
        // A quad drawn from both sides by two opposite triangle pairs: closed edges, no volume.
        auto m = std::make_shared<Mesh>();
        const Mesh& q = *Mesh::Primitive(PrimitiveType::Quad);
        m->vertices = q.vertices;
        m->triangles = q.triangles;
        // Each triangle (a, b, c) gets a partner (a, c, b) on the same vertices, facing the other
        // way.
        for (size_t i = 0; i < q.triangles.size(); i += 3)
            m->triangles.insert(m->triangles.end(), {q.triangles[i], q.triangles[i + 2], q.triangles[i + 1]});
        m->UploadChanges();
        return m;
    };
    struct Row {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        bool closed;
    } rows[] = {
        {"unit cube", cube({0, 0, 0}), true},
        {"cube far from the origin", cube({100, -40, 7}), true},
        {"inside-out cube", flipped(cube({0, 0, 0})), false},
        {"open box", withoutLast(cube({0, 0, 0})), false},
        {"two cubes", twoCubes(false), true},
        {"two cubes, one inside out", twoCubes(true), false},
        {"two-sided card", card(), false},
        {"quad", Mesh::Primitive(PrimitiveType::Quad), false},
        {"empty", std::make_shared<Mesh>(), false},
    };
    // The far cube shows that the answer does not depend on the position. With one of two cubes
    // inside out, signed volumes of +1 and −1 would cancel, and the mesh must not count as closed.
    // An empty mesh is not closed either.
    for (const Row& r : rows)
        EXPECT_EQ(r.mesh->closed(), r.closed) << r.what;

    // The answer follows changes to the mesh.
    auto m = cube({0, 0, 0});
    ASSERT_TRUE(m->closed());
    // Three indices are one triangle, so a single missing triangle is enough to open the cube.
    m->triangles.resize(m->triangles.size() - 3);
    m->UploadChanges();
    EXPECT_FALSE(m->closed());

    // Double-sided materials keep both faces of open meshes, of closed ones mirrored by their
    // transform and of blended ones; opaque closed meshes drawn plainly lose their back faces.
    Material twoSided;
    twoSided.doubleSided = true;
    DrawContext ctx;
    // The draw context gets plain pointers, so the meshes are held in local variables while it
    // uses them.
    auto closedCube = cube({0, 0, 0});
    auto openBox = withoutLast(cube({0, 0, 0}));
    EXPECT_TRUE(ctx.AddMesh(closedCube.get(), Matrix4x4::identity(), twoSided, {}, 1).cullBack);
    EXPECT_FALSE(ctx.AddMesh(openBox.get(), Matrix4x4::identity(), twoSided, {}, 1).cullBack);
    // A scale of −1 on one axis mirrors the cube and turns its triangles' winding round, so
    // culling by winding would remove the outer faces.
    EXPECT_FALSE(ctx.AddMesh(closedCube.get(), Matrix4x4::Scale({-1, 1, 1}), twoSided, {}, 1).cullBack);
    // A single-sided material culls back faces whether or not the mesh is closed; the mesh matters
    // only when the material is double-sided.
    EXPECT_TRUE(ctx.AddMesh(openBox.get(), Matrix4x4::identity(), Material{}, {}, 1).cullBack);
    Material glass = twoSided;
    glass.renderMode = RenderMode::Transparent;
    EXPECT_FALSE(ctx.AddMesh(closedCube.get(), Matrix4x4::identity(), glass, {}, 1).cullBack);
}

// Compares the cache with a fresh calculation after each kind of change, using one cache
// throughout so that a stale sphere from the step before would be noticed.
TEST(MeshTest, RememberedWorldSphereFollowsTheModelAndTheMesh) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->triangles = {0, 1, 2};
    mesh->UploadChanges();
    WorldSphereCache cache;
    Vector3 c;
    float r = 0;
    auto expectSame = [&](const Matrix4x4& model, const char* what) {
        Vector3 wc;
        float wr = 0;
        MeshWorldSphere(*mesh, model, wc, wr);
        cache.Get(*mesh, model, c, r);
        EXPECT_LT((c - wc).magnitude(), 1e-5f) << what;
        EXPECT_NEAR(r, wr, 1e-5f) << what;
    };
    expectSame(Matrix4x4::identity(), "first");
    // The same mesh and matrix as the line before, so this is the case in which a remembered
    // result can be used.
    expectSame(Matrix4x4::identity(), "again");
    expectSame(Matrix4x4::Translate({5, 0, 2}), "moved");
    expectSame(Matrix4x4::Translate({5, 0, 2}) * Matrix4x4::Scale({3, 3, 3}), "scaled");
    // The new corner at y = 10 lies far outside the old sphere. The matrix is the same as in the
    // previous check, so the cache has to notice the mesh change alone.
    mesh->vertices.push_back({0, 10, 0});
    mesh->triangles.insert(mesh->triangles.end(), {0, 3, 1});
    mesh->UploadChanges();
    expectSame(Matrix4x4::Translate({5, 0, 2}) * Matrix4x4::Scale({3, 3, 3}), "mesh grown");
    auto other = Mesh::Primitive(PrimitiveType::Cube);
    Vector3 wc;
    float wr = 0;
    MeshWorldSphere(*other, Matrix4x4::identity(), wc, wr);
    // The cache last held the sphere of the grown triangle mesh; handed a different mesh, it must
    // not return that one.
    cache.Get(*other, Matrix4x4::identity(), c, r);
    EXPECT_NEAR(r, wr, 1e-5f) << "another mesh";
}

// Records what the scene renderer asks of a back end at a reduced render scale.
class ScaleRecordingBackend final : public RenderBackend {
public:
    struct Draw {
        std::string camera;
        Rect viewport;
        // Whether EndReducedScene had already been called when this camera was drawn.
        bool afterStretch;
    };
    std::vector<Draw> draws;
    bool stretched = false;
    bool hasPixels() const override { return false; }
    // Accepts the requested scale as it is, so the viewports and the reported renderScale can be
    // compared with the value passed to Render.
    float BeginFrame(int, int, float sceneScale) override { return sceneScale; }
    void ClearAll(Color) override {}
    void DrawCamera(const CameraPass& pass) override {
        // The name and rectangle are copied out because the test reads them after Render has
        // returned.
        draws.push_back({pass.ctx->camera->gameObject()->name(), pass.ctx->pixelRect, stretched});
    }
    void EndReducedScene() override { stretched = true; }
    void EndScene() override {}
    bool wantsUi() const override { return false; }
    void DrawUi(const UiDrawList&, int, int) override {}
    std::shared_ptr<Texture> ReadFrame() override { return nullptr; }
    void Present() override {}
};

// Checks which cameras belong to the reduced world. One that clears depth alone is laid over the
// stretched picture at full size; one that clears the colour is reduced with the rest.
TEST_F(RendererTest, AtAReducedScaleTheWorldIsDrawnSmallAndTheCockpitOverItAtFullSize) {
    Box({0, 0, 5});
    GameObject* cockpit = GameObject::Create("Cockpit Camera");
    Camera* over = cockpit->AddComponent<Camera>();
    over->clearFlags = CameraClearFlags::Depth;
    // Puts this camera after the main one, so that draws[0] is the world and draws[1] the layer.
    over->depth = 1.0f;
    SceneRenderer renderer;
    RenderStats stats;
    for (float scale : {0.5f, 1.0f}) {
        // A new recorder for each scale, as its list and its stretched flag are not reset between
        // frames.
        ScaleRecordingBackend backend;
        renderer.Render(backend, 540, 960, stats, scale);
        ASSERT_EQ(backend.draws.size(), 2u);
        const auto& world = backend.draws[0];
        const auto& layer = backend.draws[1];
        EXPECT_EQ(world.camera, "Main Camera");
        EXPECT_EQ(world.viewport.width, 540.0f * scale);
        EXPECT_EQ(world.viewport.height, 960.0f * scale);
        EXPECT_FALSE(world.afterStretch);
        EXPECT_EQ(layer.camera, "Cockpit Camera");
        EXPECT_EQ(layer.viewport.width, 540.0f);
        EXPECT_EQ(layer.viewport.height, 960.0f);
        // At scale 0.5 the world is 270 × 480 and is stretched before the cockpit is drawn. At 1.0
        // there is nothing to stretch, so the flag stays false.
        EXPECT_EQ(layer.afterStretch, scale < 1.0f) << "scale " << scale;
        EXPECT_EQ(stats.renderScale, scale);
    }
    // A second camera that clears the colour is part of the world: drawn small too.
    over->clearFlags = CameraClearFlags::SolidColor;
    ScaleRecordingBackend backend;
    renderer.Render(backend, 540, 960, stats, 0.5f);
    ASSERT_EQ(backend.draws.size(), 2u);
    EXPECT_EQ(backend.draws[1].viewport.width, 270.0f);
    // With no camera left to draw at full size, the renderer does not call EndReducedScene at all.
    EXPECT_FALSE(backend.stretched);
}

} // namespace
