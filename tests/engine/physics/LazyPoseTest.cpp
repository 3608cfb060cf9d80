// Kinematic bodies moved by their transforms are placed in Bullet only when something reads
// them. Each scene below runs twice, once with every body posed at the sync and once posed on
// demand, and both runs must report the same, bit for bit: callbacks and their contact points,
// positions, query answers.
#include "tests/engine/physics/PhysicsTest.h"

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdio>
#include <functional>

using namespace engine;

namespace {

// Exact text for a float: hexadecimal, so that equal text is equal bits.
std::string Hex(float v) {
    // A float widens to double without loss, and the longest text for a finite one, such as
    // -0x1.fffffep+127, takes 16 characters, so 32 leave ample room.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%a", double(v));
    return buf;
}
std::string Hex(Vector3 v) {
    return Hex(v.x) + " " + Hex(v.y) + " " + Hex(v.z);
}
std::string Hex(Quaternion q) {
    return Hex(q.x) + " " + Hex(q.y) + " " + Hex(q.z) + " " + Hex(q.w);
}

/// What a scene reports, line by line.
struct Trace {
    std::vector<std::string> lines;
    // Steps finished so far. StepOnce raises it after the engine has stepped, so callbacks raised
    // inside the first step are marked 0, while queries made after that step are marked 1.
    int step = 0;
    /// Set when some kinematic body was seen stale (run on demand only).
    bool sawStale = false;
    void Add(const std::string& s) { lines.push_back(std::to_string(step) + " " + s); }
    // Matches any part of a line, step number included. An expectation can therefore pin the step
    // ("4 ray Mover") or leave it open ("BoxZone TriggerEnter Car").
    bool Has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

/// Writes every physics callback of its object into the trace, contact points included.
class TraceRecorder : public MonoBehaviour {
public:
    // Has to be set before the first callback arrives, because Log uses it unchecked. Listen does
    // so as it adds the component.
    Trace* trace = nullptr;
    void OnTriggerEnter(Collider* c) override { Log("TriggerEnter", c); }
    void OnTriggerStay(Collider* c) override { Log("TriggerStay", c); }
    void OnTriggerExit(Collider* c) override { Log("TriggerExit", c); }
    void OnCollisionEnter(const Collision& c) override { Log("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Log("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Log("CollisionExit", c); }

private:
    void Log(const char* what, Collider* other) {
        trace->Add(gameObject()->name() + " " + what + " " + (other ? other->gameObject()->name() : "-"));
    }
    // Contacts are written in the order the engine hands them over, so a run that reports the same
    // contacts in another order counts as different too.
    void Log(const char* what, const Collision& c) {
        std::string s = gameObject()->name() + " " + what + " " +
                        (c.collider ? c.collider->gameObject()->name() : "-") + " v " +
                        Hex(c.relativeVelocity);
        for (const ContactPoint& p : c.contacts)
            s += " | " + Hex(p.point) + " n " + Hex(p.normal) + " d " + Hex(p.separation);
        trace->Add(s);
    }
};

// Helpers that act on the world and write what they see into the current trace. The using lines
// make the protected builders of PhysicsTest public, since the scenes are plain lambdas and not
// members.
class LazyPoseTest : public testsupport::PhysicsTest {
public:
    // The trace of the run in progress. SameEitherWay points it at a new Trace before each run.
    // Listen copies the pointer into the recorders, so it must be set before a scene builds
    // anything.
    Trace* trace = nullptr;
    using PhysicsTest::AddBox;
    using PhysicsTest::AddGround;

    // A trigger box without a body of its own, listening from the start. The name is what trace
    // lines and expectations know it by.
    GameObject* Zone(const char* name, Vector3 at, Vector3 size) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        Listen(go);
        return go;
    }
    void Listen(GameObject* go) { go->AddComponent<TraceRecorder>()->trace = trace; }
    // AddBox names every object "Box", so the body is renamed here to be told apart in the trace.
    Rigidbody* Kinematic(const char* name, Vector3 at, Vector3 size = Vector3::one()) {
        Rigidbody* rb = AddBox(at, size, 1.0f, true);
        rb->gameObject()->SetName(name);
        return rb;
    }
    /// One fixed step, noting whether a body was left stale by it.
    void StepOnce() {
        FixedSteps(1);
        ++trace->step;
        // Looked at straight after the step, before the scene reads anything, because a query may
        // place the body and clear the mark. Bodies without a handle are passed over.
        for (Rigidbody* rb : GameObject::FindObjectsOfType<Rigidbody>())
            if (rb->handle() && rb->handle()->stale) trace->sawStale = true;
    }
    void Pose(const char* what, Rigidbody* rb) {
        trace->Add(std::string(what) + " " + Hex(rb->position()) + " " + Hex(rb->rotation()));
    }
    // Asks for the closest hit and for all hits along the same 50 m ray, so both kinds of cast are
    // compared. The "all" lines keep the order of the result, which must then match between the
    // runs as well.
    void Ray(Vector3 from, Vector3 dir) {
        RaycastHit hit;
        if (Physics::Raycast(from, dir, hit, 50.0f))
            trace->Add("ray " + hit.collider->gameObject()->name() + " " + Hex(hit.distance) + " " +
                       Hex(hit.point) + " " + Hex(hit.normal));
        else
            trace->Add("ray none");
        for (const RaycastHit& h : Physics::RaycastAll(from, dir, 50.0f))
            trace->Add("all " + h.collider->gameObject()->name() + " " + Hex(h.distance));
    }
    // Puts all names on one line in the order returned, so both runs have to agree on that order
    // too. With nothing found the line is just "overlap".
    void Overlap(Vector3 center, Vector3 half) {
        std::string s = "overlap";
        for (Collider* c : Physics::OverlapBox(center, half, Quaternion::identity()))
            s += " " + c->gameObject()->name();
        trace->Add(s);
    }

    // One scenario. It must behave the same each time it is run, with no random input or state
    // kept between runs, as its two traces are compared line by line.
    struct Scene {
        const char* name;
        std::function<void(LazyPoseTest&)> run;
        /// What the scene must show (so that both runs cannot agree on nothing).
        std::vector<std::string> expect;
    };
};

// The test parameter is an index into All(), not the scene itself.
class Scenes : public LazyPoseTest, public ::testing::WithParamInterface<int> {
public:
    static std::vector<Scene> All();
};

// Builds the list anew on each call, and is also called to count and name the tests before any of
// them runs. Nothing may touch the engine here outside the run lambdas, which work on the fixture
// they are given.
std::vector<LazyPoseTest::Scene> Scenes::All() {
    std::vector<Scene> scenes;

    scenes.push_back({"ThroughZones",
                      [](LazyPoseTest& t) {
                          // Set inside the scene, as Restart brings back the default gravity and
                          // the second run would otherwise differ from the first.
                          Physics::SetGravity(Vector3::zero());
                          t.Zone("BoxZone", {0, 0, 0}, {2, 2, 2});
                          auto* sphereGo = GameObject::Create("SphereZone");
                          sphereGo->transform()->SetPosition({8, 0, 0});
                          auto* sphere = sphereGo->AddComponent<SphereCollider>();
                          sphere->isTrigger = true;
                          sphere->radius = 1.0f;
                          t.Listen(sphereGo);
                          // A zone carried by a (dynamic, weightless) body: a body trigger.
                          Rigidbody* holder = t.AddBox({16, 5, 0}, {0.2f, 0.2f, 0.2f});
                          holder->useGravity = false;
                          auto* carried = GameObject::Create("CarriedZone");
                          carried->transform()->SetParent(holder->transform(), false);
                          // Five below its holder at y = 5, the zone lies at y = 0 on the car's
                          // path, while the holder's own small box stays well above the car.
                          carried->transform()->SetLocalPosition({0, -5, 0});
                          auto* carriedBox = carried->AddComponent<BoxCollider>();
                          carriedBox->isTrigger = true;
                          carriedBox->size = {2, 2, 2};
                          t.Listen(carried);
                          Rigidbody* car = t.Kinematic("Car", {-6, 0, 0});
                          // The car listens as well, so the trace holds both sides of each trigger
                          // pair.
                          t.Listen(car->gameObject());
                          // The car goes from x = -6 to -6 + 0.25 · 109 = 21.25, past the far side
                          // of the last zone at x = 17. A quarter metre a step is far less than
                          // the width of a zone, so none is jumped over.
                          for (int i = 0; i < 110; ++i) {
                              car->transform()->SetPosition({-6 + 0.25f * float(i), 0, 0});
                              t.StepOnce();
                          }
                      },
                      {"BoxZone TriggerEnter Car", "BoxZone TriggerExit Car", "SphereZone TriggerEnter Car",
                       "SphereZone TriggerExit Car", "CarriedZone TriggerEnter Car",
                       "CarriedZone TriggerExit Car", "Car TriggerStay BoxZone"}});

    scenes.push_back({"PushesADynamicBox",
                      [](LazyPoseTest& t) {
                          t.AddGround();
                          Rigidbody* box = t.AddBox({0, 0.5f, 0});
                          box->gameObject()->SetName("Box");
                          t.Listen(box->gameObject());
                          // Far enough at first for its broadphase box to miss the box.
                          Rigidbody* pusher = t.Kinematic("Pusher", {-16, 0.6f, 0.2f}, {1, 1.2f, 1});
                          // The pusher starts 16 m away and ends at x = -16 + 0.12 · 149 = 1.88,
                          // beyond where the box stood. It turns slowly and runs 0.2 off the
                          // centre line, so the contact points keep changing and the comparison
                          // has something to catch.
                          for (int i = 0; i < 150; ++i) {
                              pusher->transform()->SetPosition({-16 + 0.12f * float(i), 0.6f, 0.2f});
                              pusher->transform()->SetRotation(Quaternion::Euler({0, 0.2f * float(i), 0}));
                              t.StepOnce();
                              t.Pose("box", box);
                          }
                          // Turns the outcome into a trace line, so that the scene's expectations
                          // can ask for it like any callback.
                          if (box->position().x > 0.5f) t.trace->Add("pushed");
                      },
                      {"Box CollisionEnter Pusher", "Box CollisionStay Pusher", "pushed"}});

    scenes.push_back(
        {"QueriesAfterAMove",
         [](LazyPoseTest& t) {
             Physics::SetGravity(Vector3::zero());
             Rigidbody* mover = t.Kinematic("Mover", {0, 0, 0}, {2, 1, 1});
             auto* collider = mover->GetComponent<BoxCollider>();
             t.StepOnce(); // in the world: from now on the steps only note its moves
             // One step has been made before the loop, so pass i writes its lines under step i +
             // 1: the expected "2 ray Mover" comes from i = 1.
             for (int i = 1; i <= 4; ++i) {
                 // Moved at the step, and again after it: queries see where the step put it.
                 mover->transform()->SetPosition({float(i), 0, 0});
                 mover->transform()->SetRotation(Quaternion::Euler({0, 10.0f * float(i), 0}));
                 t.StepOnce();
                 // Run on demand, the step must leave the body unplaced, or the queries below
                 // would prove nothing. SameEitherWay fails when it finds this line. The eager run
                 // skips the check, as its bodies are placed at the sync.
                 if (detail::PhysicsWorld::eagerPoses == false && !mover->handle()->stale)
                     t.trace->Add("posed before the queries");
                 // Moves the transform 10 m on without a step. The reads below still aim around x
                 // = i, so an answer taken from the newest transform would miss or show other
                 // numbers.
                 mover->transform()->SetPosition({float(i) + 10.0f, 0, 0});
                 t.Ray({float(i), 5, 0.2f}, Vector3::down());
                 t.Ray({float(i) - 5, 0.1f, 0}, Vector3::right());
                 t.Overlap({float(i) + 0.9f, 0, 0}, {0.2f, 0.2f, 0.2f});
                 // Bounds, the collider's own ray and the centre of mass reach the pose by other
                 // ways than the world queries, and each has to give the stepped pose as well.
                 Bounds b = collider->bounds();
                 t.trace->Add("bounds " + Hex(b.center) + " " + Hex(b.size()));
                 RaycastHit hit;
                 if (collider->Raycast({float(i), 0, 5}, Vector3::back(), hit, 20.0f))
                     t.trace->Add("own ray " + Hex(hit.distance) + " " + Hex(hit.normal));
                 t.trace->Add("com " + Hex(mover->worldCenterOfMass()));
             }
             // Synced by hand, queries see the latest move.
             Physics::SyncTransforms();
             // The last pass left the transform at x = 4 + 10 = 14. The ray from y = 5 meets the
             // top of the box at y = 0.5, which makes the distance 4.5 (0x1.2p+2) and the point's
             // x 14 (0x1.cp+3), as the expectation spells out. No step was made since the loop, so
             // the line is still marked 5.
             t.Ray({14, 5, 0}, Vector3::down());
         },
         {"2 ray Mover", "2 all Mover", "2 overlap Mover", "2 own ray", "5 ray Mover 0x1.2p+2 0x1.cp+3"}});

    scenes.push_back({"TurnsDynamic",
                      [](LazyPoseTest& t) {
                          t.AddGround();
                          Rigidbody* rb = t.Kinematic("Body", {0, 3, 0});
                          for (int i = 0; i < 5; ++i) {
                              rb->transform()->SetPosition({0.5f * float(i), 3, 0});
                              rb->transform()->SetRotation(Quaternion::Euler({0, 0, 5.0f * float(i)}));
                              t.StepOnce();
                          }
                          // Moved once more, then let go in the same step: it falls from there.
                          rb->transform()->SetPosition({3, 3, 0});
                          // The last step saw the body at x = 2. Released now, it must take up the
                          // newer x = 3 before it starts to fall.
                          rb->isKinematic = false;
                          for (int i = 0; i < 90; ++i) {
                              t.StepOnce();
                              t.Pose("body", rb);
                          }
                          // A one metre box at rest on the ground has its centre at y = 0.5. The x
                          // test tells the two starting places apart: a fall straight down from x
                          // = 2 would end a metre off, outside the half metre allowed.
                          if (std::fabs(rb->position().y - 0.5f) < 0.2f &&
                              std::fabs(rb->position().x - 3) < 0.5f)
                              t.trace->Add("landed");
                      },
                      {"landed"}});

    scenes.push_back({"TurnsAtACorner",
                      [](LazyPoseTest& t) {
                          // A train 30 m long drives along x, turns on the spot at the corner and drives on
                          // along z. The posts beside the corner are reached only by its ends as it turns,
                          // further out than a box around its origin would reach unless it counts the turn.
                          Physics::SetGravity(Vector3::zero());
                          // Puts each post 15 m from the corner at (10, 0, 0), on a diagonal: d is
                          // about 10.6 on both axes. That is just where an end of the train, half
                          // of 30 m long, passes when it has turned 45 degrees.
                          const float d = 15.0f * std::sqrt(0.5f);
                          // There is a post on either side of the x axis, so one is met whichever
                          // way a positive angle turns the front end. The expectations therefore
                          // name no post.
                          t.Zone("PostA", {10 + d, 0, d}, {1, 1, 1});
                          t.Zone("PostB", {10 + d, 0, -d}, {1, 1, 1});
                          Rigidbody* train = t.Kinematic("Train", {0, 0, 0}, {30, 1, 1});
                          for (int i = 1; i <= 20; ++i) {
                              train->transform()->SetPosition({0.5f * float(i), 0, 0});
                              t.StepOnce();
                          }
                          // Eighteen steps of 5 degrees make the quarter turn, and i = 9 is the 45
                          // degrees at which an end reaches a post. The origin does not move
                          // meanwhile, so the turn alone has to bring the pair about.
                          for (int i = 1; i <= 18; ++i) {
                              train->transform()->SetRotation(Quaternion::Euler({0, 5.0f * float(i), 0}));
                              t.StepOnce();
                          }
                          // The train is now about 1 m wide on x around x = 10, far from the posts
                          // at x = 20.6, so the contact has ended.
                          for (int i = 1; i <= 20; ++i) {
                              train->transform()->SetPosition({10, 0, 0.5f * float(i)});
                              t.StepOnce();
                          }
                      },
                      {"TriggerEnter Train", "TriggerExit Train"}});

    scenes.push_back({"RemovedWhileStale",
                      [](LazyPoseTest& t) {
                          Physics::SetGravity(Vector3::zero());
                          Rigidbody* rb = t.Kinematic("Mover", {0, 0, 0});
                          auto* collider = rb->GetComponent<BoxCollider>();
                          // Nothing is read between these steps and the removal, so in the
                          // on-demand run the body goes out with its last move still waiting to be
                          // placed.
                          for (int i = 1; i <= 3; ++i) {
                              rb->transform()->SetPosition({float(i), 0, 0});
                              t.StepOnce();
                          }
                          // The body leaves and comes back with its object, then its collider does.
                          rb->gameObject()->SetActive(false);
                          t.Ray({3, 5, 0}, Vector3::down());
                          // Moved while out of the world. It must come back at x = 4 and not at
                          // the pose noted before it left.
                          rb->transform()->SetPosition({4, 0, 0});
                          rb->gameObject()->SetActive(true);
                          t.StepOnce();
                          t.Ray({4, 5, 0}, Vector3::down());
                          rb->transform()->SetPosition({5, 0, 0});
                          t.StepOnce();
                          // This time the body stays active and loses its only collider, again
                          // with a move not yet placed.
                          collider->SetEnabled(false);
                          t.StepOnce();
                          t.Ray({5, 5, 0}, Vector3::down());
                          collider->SetEnabled(true);
                          rb->transform()->SetPosition({6, 0, 0});
                          t.StepOnce();
                          t.Ray({6, 5, 0}, Vector3::down());
                          // Destroyed while stale.
                          rb->transform()->SetPosition({7, 0, 0});
                          t.StepOnce();
                          GameObject::DestroyImmediate(rb->gameObject());
                          // Steps once more after the body is gone, so that anything still holding
                          // on to its waiting move would show up here.
                          t.StepOnce();
                          t.Ray({7, 5, 0}, Vector3::down());
                      },
                      {"3 ray none", "4 ray Mover", "6 ray none", "7 ray Mover", "9 ray none"}});
    return scenes;
}

// Plays one scene eagerly into traces[0] and on demand into traces[1], checks that each run showed
// what the scene expects, then compares the traces line by line.
TEST_P(Scenes, SameEitherWay) {
    const Scene scene = All()[size_t(GetParam())];
    Trace traces[2];
    for (int lazy = 0; lazy < 2; ++lazy) {
        // The second run gets a new engine, so objects, settings and contacts of the first cannot
        // leak into it. The first uses the engine the fixture set up.
        if (lazy) Restart();
        detail::PhysicsWorld::eagerPoses = lazy == 0;
        trace = &traces[lazy];
        scene.run(*this);
        for (const std::string& part : scene.expect)
            EXPECT_TRUE(trace->Has(part))
                << scene.name << (lazy ? " on demand" : " eager") << ": no " << part;
    }
    // The switch is shared by all tests in the process, so it goes back before the assertions
    // below can leave the function.
    detail::PhysicsWorld::eagerPoses = false;
    EXPECT_FALSE(traces[0].sawStale);
    EXPECT_TRUE(traces[1].sawStale) << "the scene never left a body stale";
    EXPECT_FALSE(traces[1].Has("posed before the queries"));
    // Equal lengths come first, as the loop indexes both traces by the length of one. It stops at
    // the first differing line, since later ones mostly follow from it.
    ASSERT_EQ(traces[0].lines.size(), traces[1].lines.size());
    for (size_t i = 0; i < traces[0].lines.size(); ++i)
        ASSERT_EQ(traces[0].lines[i], traces[1].lines[i]) << scene.name << ", line " << i;
}

// Names the test after its scene instead of its number. GoogleTest accepts only letters, digits
// and underscores here and wants each name once, which binds the scene names too.
std::string SceneName(const ::testing::TestParamInfo<int>& info) {
    return Scenes::All()[size_t(info.param)].name;
}

// The range ends before its upper bound and is taken from the list, so a scene added to All()
// becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(LazyPose, Scenes, ::testing::Range(0, int(Scenes::All().size())), SceneName);

} // namespace
