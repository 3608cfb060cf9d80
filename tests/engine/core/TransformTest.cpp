// Transform hierarchy and world/local conversions.
#include "tests/support/EngineTest.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// These tests build small hierarchies with GameObject::Create, change one transform and check what
// the others report. The early tests compare poses with hand-worked numbers within a tolerance.
// The later ones go through ExpectFresh, which recomputes the world values from the local poses
// and demands bit-exact equality, so a stored value that missed a change above it shows up.
// Reading is itself part of those scenarios, since which transforms were read between two changes
// decides what has to be marked as out of date. The order of steps and reads must therefore be
// kept when editing them.
class TransformTest : public testsupport::EngineTest {};

// Compares each component within a tolerance, for results that pass through Euler angles and
// quaternions and so carry rounding. Tests that need bit equality use ExpectExact instead.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A child's local offset is scaled, then turned, then shifted by the parent. The child's (0,0,1)
// becomes (0,0,2), then (2,0,0), then (12,0,0).
TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    Transform* p = GameObject::Create("P")->transform();
    p->SetPosition({10, 0, 0});
    p->SetRotation(Quaternion::Euler(0, 90, 0)); // +Z turns to +X
    p->SetLocalScale({2, 2, 2});
    Transform* c = GameObject::Create("C", p)->transform();
    c->SetLocalPosition({0, 0, 1});
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->forward(), {1, 0, 0});
    // The extra y of 1 is only scaled, as the turn is about Y: (0,1,1) gives (0,2,2), then
    // (2,2,0), then (12,2,0). The next line must undo exactly this.
    ExpectNear(p->TransformPoint({0, 1, 1}), {12, 2, 0});
    ExpectNear(p->InverseTransformPoint({12, 2, 0}), {0, 1, 1});
    // A direction takes only the rotation, so its length stays 1. TransformVector below also takes
    // the scale and gives 2. Neither adds the parent's position.
    ExpectNear(p->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p->TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(p->localToWorldMatrix().MultiplyPoint3x4({0, 1, 1}), {12, 2, 0});
    // The world offset from the parent is (0,0,-4). Turned back it is 4 along the parent's local
    // +X, and dividing by the scale of 2 gives the expected 2.
    c->SetPosition({10, 0, -4});
    ExpectNear(c->localPosition(), {2, 0, 0}); // world -Z is the parent's local +X
}

// The search tests the starting transform itself before its children, and returns nullptr when
// nothing matches.
TEST_F(TransformTest, FindInHierarchySearchesDepthFirstInChildOrder) {
    // Root ─ A ─ Hook (deep, in the first branch)
    //      └ Hook (shallow, in the second branch)
    Transform* root = GameObject::Create("Root")->transform();
    Transform* a = GameObject::Create("A", root)->transform();
    Transform* deep = GameObject::Create("Hook", a)->transform();
    // Created after A, so it is the later sibling. A breadth-first search would return this one,
    // which is what tells the two orders apart.
    GameObject::Create("Hook", root);
    EXPECT_EQ(root->FindInHierarchy("Root"), root);
    EXPECT_EQ(root->FindInHierarchy("Hook"), deep);
    EXPECT_EQ(a->FindInHierarchy("Hook"), deep);
    EXPECT_EQ(root->FindInHierarchy("Missing"), nullptr);
}

// The flag of SetParent picks what survives the move: true keeps the world pose and recomputes the
// local one, false keeps the local values and lets the world pose change.
TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
    Transform* p = GameObject::Create("P")->transform();
    p->SetPosition({0, 5, 0});
    p->SetEulerAngles({0, 180, 0});
    Transform* a = GameObject::Create("A")->transform();
    a->SetPosition({1, 0, 0});
    // The world offset from the parent is (1,-5,0), and undoing the half turn about Y flips x,
    // giving the local (-1,-5,0).
    a->SetParent(p, true);
    ExpectNear(a->position(), {1, 0, 0});
    ExpectNear(a->localPosition(), {-1, -5, 0});
    Transform* b = GameObject::Create("B")->transform();
    b->SetPosition({1, 0, 0});
    // The local (1,0,0) stays. The half turn makes it (-1,0,0) and the parent's height adds 5, so
    // the world position jumps to (-1,5,0).
    b->SetParent(p, false);
    ExpectNear(b->localPosition(), {1, 0, 0});
    ExpectNear(b->position(), {-1, 5, 0});
    // Children keep their order; a cycle is refused.
    EXPECT_EQ(p->childCount(), 2);
    EXPECT_EQ(p->GetChild(0), a);
    EXPECT_EQ(p->GetChild(1), b);
    b->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), b);
    // The capture has to exist before the refused call, as it is what the error is looked up in.
    LogCapture log;
    // Transform a is already a child of p, so this would close a loop. The call leaves p without a
    // parent and logs an error.
    p->SetParent(a);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_TRUE(log.Contains("own child", LogType::Error));
}

TEST_F(TransformTest, EulerAnglesAreNormalisedAndLookAtFacesTheTarget) {
    Transform* t = GameObject::Create("T")->transform();
    // Angles are brought into one turn: -10 reads as 350 and 370 as 10. The tiny negative z stays
    // as it is and does not wrap to about 359.997.
    t->SetEulerAngles({-10, 370, -0.003f});
    Vector3 e = t->eulerAngles();
    EXPECT_NEAR(e.x, 350, 1e-3f);
    EXPECT_NEAR(e.y, 10, 1e-3f);
    EXPECT_NEAR(e.z, -0.003f, 1e-4f);
    t->SetPosition({0, 0, 0});
    // The target lies equally far along X and Z, so the yaw is 45 degrees and forward is about
    // (0.707, 0, 0.707).
    t->LookAt(Vector3(5, 0, 5));
    EXPECT_NEAR(t->eulerAngles().y, 45, 1e-3f);
    ExpectNear(t->forward(), Vector3(1, 0, 1).normalized());
}

// activeSelf is an object's own flag, while activeInHierarchy also depends on every ancestor.
// Switching off the middle object therefore hides the leaf without touching the leaf's flag.
TEST_F(TransformTest, ActivationCascadesThroughChildren) {
    GameObject* root = GameObject::Create("R");
    GameObject* mid = GameObject::Create("M", root->transform());
    GameObject* leaf = GameObject::Create("L", mid->transform());
    mid->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    // Moving the leaf out from under the inactive object makes it active again with no SetActive
    // call, because its own flag was never cleared.
    leaf->transform()->SetParent(root->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
}

// World values computed afresh from the local poses, root first, by the same steps the
// transform takes; a stored value must equal them exactly.
struct FreshPose {
    Vector3 position;
    Quaternion rotation;
    // Product of the local scales, component by component, with rotations left out. It is compared
    // with lossyScale.
    Vector3 scale;
    Matrix4x4 matrix;
};
// Collects the ancestors root first, then multiplies down the chain. The grouping is (root * mid)
// * leaf, and it matters because floating-point products grouped otherwise can differ in the last
// bit, which would fail the exact comparison. The argument must not be null, as chain[0] is read
// unconditionally.
FreshPose Fresh(const Transform* t) {
    std::vector<const Transform*> chain;
    for (const Transform* x = t; x; x = x->parent())
        chain.insert(chain.begin(), x);
    // The root has no parent, so its local values are its world values and start the products.
    FreshPose f{chain[0]->localPosition(), chain[0]->localRotation(), chain[0]->localScale(),
                Matrix4x4::TRS(chain[0]->localPosition(), chain[0]->localRotation(), chain[0]->localScale())};
    for (size_t i = 1; i < chain.size(); ++i) {
        const Transform* x = chain[i];
        f.rotation = f.rotation * x->localRotation();
        f.scale = Vector3::Scale(f.scale, x->localScale());
        f.matrix = f.matrix * Matrix4x4::TRS(x->localPosition(), x->localRotation(), x->localScale());
    }
    // The position goes through the parent's TransformPoint and not through f.matrix, whose
    // rounding may differ. This also reads the parent, so tests that must leave parents unread
    // cannot use this helper.
    f.position = t->parent() ? t->parent()->TransformPoint(t->localPosition()) : t->localPosition();
    return f;
}

// Float equality without tolerance: 0 and -0 count as equal, and a NaN on either side fails.
void ExpectExact(Vector3 a, Vector3 b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

// Checks position, rotation, lossy scale and both matrices of one transform. The trace names the
// step and the transform, since the same lines run for many steps.
void ExpectFresh(const Transform* t, const std::string& step) {
    SCOPED_TRACE(step + " (" + t->name() + ")");
    FreshPose f = Fresh(t);
    ExpectExact(t->position(), f.position);
    Quaternion q = t->rotation();
    EXPECT_EQ(q.x, f.rotation.x);
    EXPECT_EQ(q.y, f.rotation.y);
    EXPECT_EQ(q.z, f.rotation.z);
    EXPECT_EQ(q.w, f.rotation.w);
    ExpectExact(t->lossyScale(), f.scale);
    // The expected inverse comes from the fresh matrix through the same inverse() routine, so even
    // worldToLocalMatrix can be compared to the bit.
    Matrix4x4 m = t->localToWorldMatrix(), inv = t->worldToLocalMatrix(), fi = f.matrix.inverse();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m.m[i], f.matrix.m[i]) << "matrix element " << i;
        EXPECT_EQ(inv.m[i], fi.m[i]) << "inverse element " << i;
    }
}

// Adds nothing to Transform. It exists so that a game object can be given a transform of another
// type.
class WideTransform : public Transform {};

TEST_F(TransformTest, StoredWorldValuesFollowEveryChangeAboveThem) {
    // root → mid → leaf, plus a second root to move the middle under. Each step changes one
    // thing and reads only the leaf (or only the middle), so a change must reach transforms
    // whose parents were never read in between.
    Transform* root = GameObject::Create("Root")->transform();
    Transform* mid = GameObject::Create("Mid", root)->transform();
    Transform* leaf = GameObject::Create("Leaf", mid)->transform();
    Transform* other = GameObject::Create("Other")->transform();
    other->SetLocalPosition({-3, 1, 7});
    other->SetLocalRotation(Quaternion::Euler(10, 200, 0));
    mid->SetLocalPosition({0, 2, 1});
    mid->SetLocalScale({1, 3, 0.5f});
    leaf->SetLocalPosition({1, 1, -1});
    leaf->SetLocalRotation(Quaternion::Euler(0, 30, 45));

    // The steps build on each other and must run in this order. They capture by reference, so the
    // later assignment to mid is seen by the closures.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"first read", [] {}},
        {"root local position",
         [&] {
             root->SetLocalPosition({5, 0, -2});
         }},
        {"root local rotation", [&] { root->SetLocalRotation(Quaternion::Euler(0, 90, 10)); }},
        {"root local scale",
         [&] {
             // The middle's lossy scale becomes (2,2,1) times (1,3,0.5), that is (2,6,0.5).
             root->SetLocalScale({2, 2, 1});
         }},
        {"mid world position",
         [&] {
             mid->SetPosition({4, 4, 4});
         }},
        {"mid world rotation", [&] { mid->SetRotation(Quaternion::Euler(30, 0, 0)); }},
        {"mid world position and rotation at once",
         [&] {
             mid->SetPositionAndRotation({-1, 2, 6}, Quaternion::Euler(0, 40, 20));
         }},
        {"root rotate",
         [&] {
             root->Rotate({0, 15, 0});
         }},
        {"root translate",
         [&] {
             root->Translate({1, 0, 0}, Space::World);
         }},
        {"root look at",
         [&] {
             root->LookAt(Vector3{9, 1, 3});
         }},
        {"mid re-parented keeping the pose", [&] { mid->SetParent(other, true); }},
        {"other moved",
         [&] {
             other->SetLocalPosition({8, 0, 0});
         }},
        {"mid re-parented keeping local values", [&] { mid->SetParent(root, false); }},
        {"mid to the scene root", [&] { mid->SetParent(nullptr, true); }},
        {"leaf moved itself",
         [&] {
             leaf->SetLocalPosition({0, -2, 0});
         }},
        {"mid given a derived transform", [&] { mid->gameObject()->AddComponent<WideTransform>(); }},
        {"mid rotated after the swap",
         [&] {
             // The middle object now has another transform, so the pointer is fetched again
             // through the leaf, whose parent link must already lead to the new one.
             mid = leaf->parent();
             mid->SetLocalRotation(Quaternion::Euler(0, 0, 60));
         }},
    };
    for (auto& [name, change] : steps) {
        change();
        ExpectFresh(leaf, name);
        if (name == "root local scale") ExpectFresh(mid, name);
    }
    EXPECT_NE(dynamic_cast<WideTransform*>(leaf->parent()), nullptr);
}

TEST_F(TransformTest, PositionAndRotationAtOnceEqualTheTwoCallsInTurn) {
    // Under a turned, scaled parent and at the root: the same local values, to the bit.
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->SetLocalPosition({3, -1, 2});
    parent->SetLocalRotation(Quaternion::Euler(20, 75, -10));
    parent->SetLocalScale({2, 0.5f, 1.5f});
    // The cast gives both list elements one type; a plain nullptr beside a Transform* would not
    // let the list's type be deduced.
    for (Transform* above : {parent, static_cast<Transform*>(nullptr)}) {
        Transform* once = GameObject::Create("Once", above)->transform();
        Transform* twice = GameObject::Create("Twice", above)->transform();
        const Vector3 p{7, 1, -4};
        // The squares add up to 1.35, so any scaling to unit length has to happen alike on both
        // paths for the bits to match.
        const Quaternion q = Quaternion(0.1f, 0.7f, -0.2f, 0.9f); // not of unit length
        once->SetPositionAndRotation(p, q);
        twice->SetPosition(p);
        twice->SetRotation(q);
        SCOPED_TRACE(above ? "under the parent" : "at the root");
        ExpectExact(once->localPosition(), twice->localPosition());
        Quaternion a = once->localRotation(), b = twice->localRotation();
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.z, b.z);
        EXPECT_EQ(a.w, b.w);
    }
}

TEST_F(TransformTest, APositionReadAloneStillSeesTheNextChangeAbove) {
    // Only positions are read: the parents' own values are never computed in between.
    Transform* root = GameObject::Create("Root")->transform();
    Transform* mid = GameObject::Create("Mid", root)->transform();
    Transform* leaf = GameObject::Create("Leaf", mid)->transform();
    // The middle's height left by the previous pass. The second pass first expects (5,1,0), then
    // (5,5,0) once the middle has moved too.
    float midY = 0.0f;
    for (float x : {1.0f, 5.0f, -2.0f}) {
        root->SetLocalPosition({x, 0, 0});
        ExpectExact(leaf->position(), {x, midY, 0});
        mid->SetLocalPosition({0, x, 0});
        midY = x;
        ExpectExact(leaf->position(), {x, x, 0});
    }
}

TEST_F(TransformTest, ChildrenReadInTurnEachSeeEveryMoveAbove) {
    // A parent marks only the children read since its last change; each step moves the root
    // and then reads one transform, so the others stay unread across several moves.
    Transform* root = GameObject::Create("Root")->transform();
    Transform* a = GameObject::Create("A", root)->transform();
    Transform* b = GameObject::Create("B", root)->transform();
    Transform* a1 = GameObject::Create("A1", a)->transform();
    Transform* loose = GameObject::Create("Loose")->transform();
    a->SetLocalPosition({1, 0, 0});
    b->SetLocalPosition({0, 0, 1});
    a1->SetLocalPosition({0, 2, 0});
    loose->SetLocalPosition({0, 0, -3});
    int moves = 0;
    // Each move writes a new x, so a value left over from an earlier move cannot match by chance.
    auto move = [&] { root->SetLocalPosition({float(++moves), 0, 0}); };
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a after a move", [&] { move(); }},
        {"b after a move, a read before", [&] { move(); }},
        {"a1 after two moves", [&] { move(), move(); }},
        {"a after a1 was read", [&] { move(); }},
        {"loose, read while at the root, moved under it",
         [&] {
             move();
             // Reading here stores values computed without a parent. The re-parenting below must
             // drop them, or the leaf would stay at x 0 instead of following the root.
             ExpectFresh(loose, "loose at the root");
             loose->SetParent(root, false);
             move();
         }},
        {"b after three moves", [&] { move(), move(), move(); }},
    };
    // Runs parallel to steps: entry i is the transform read after step i, so both lists must keep
    // the same length and order.
    const std::vector<Transform*> reads = {a, b, a1, a, loose, b};
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].second();
        ExpectFresh(reads[i], steps[i].first);
    }
    // The steps make ten moves, so the root ends at x 10 and, for example, a1 must be at (11,2,0).
    for (Transform* t : {a, b, a1, loose})
        ExpectFresh(t, "all at the end");
}

TEST_F(TransformTest, DestroyedChildrenLeaveTheParentsValuesIntact) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* child = GameObject::Create("Child", root)->transform();
    child->SetLocalPosition({0, 1, 0});
    root->SetLocalPosition({1, 0, 0});
    // This read matters: it puts the child among those the root would mark at its next change,
    // just before the child is destroyed.
    ExpectFresh(child, "before");
    Object::DestroyImmediate(child->gameObject());
    // The root changes after its child has gone, so marking must not reach the destroyed
    // transform. The child pointer may not be used from here on.
    root->SetLocalPosition({2, 0, 0});
    ExpectFresh(root, "after the child went");
    Transform* again = GameObject::Create("Again", root)->transform();
    ExpectFresh(again, "new child");
}

} // namespace
