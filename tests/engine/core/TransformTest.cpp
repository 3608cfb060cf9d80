// Transform hierarchy and world/local conversions.
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class TransformTest : public testsupport::EngineTest {};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    Transform* p = GameObject::Create("P")->transform();
    p->SetPosition({10, 0, 0});
    p->SetRotation(Quaternion::Euler(0, 90, 0)); // +Z turns to +X
    p->SetLocalScale({2, 2, 2});
    Transform* c = GameObject::Create("C", p)->transform();
    c->SetLocalPosition({0, 0, 1});
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->forward(), {1, 0, 0});
    ExpectNear(p->TransformPoint({0, 1, 1}), {12, 2, 0});
    ExpectNear(p->InverseTransformPoint({12, 2, 0}), {0, 1, 1});
    ExpectNear(p->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p->TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(p->localToWorldMatrix().MultiplyPoint3x4({0, 1, 1}), {12, 2, 0});
    c->SetPosition({10, 0, -4});
    ExpectNear(c->localPosition(), {2, 0, 0}); // world -Z is the parent's local +X
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
    Transform* p = GameObject::Create("P")->transform();
    p->SetPosition({0, 5, 0});
    p->SetEulerAngles({0, 180, 0});
    Transform* a = GameObject::Create("A")->transform();
    a->SetPosition({1, 0, 0});
    a->SetParent(p, true);
    ExpectNear(a->position(), {1, 0, 0});
    ExpectNear(a->localPosition(), {-1, -5, 0});
    Transform* b = GameObject::Create("B")->transform();
    b->SetPosition({1, 0, 0});
    b->SetParent(p, false);
    ExpectNear(b->localPosition(), {1, 0, 0});
    ExpectNear(b->position(), {-1, 5, 0});
    // Children keep their order; a cycle is refused.
    EXPECT_EQ(p->childCount(), 2);
    EXPECT_EQ(p->GetChild(0), a);
    EXPECT_EQ(p->GetChild(1), b);
    b->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), b);
    LogCapture log;
    p->SetParent(a);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_TRUE(log.Contains("own child", LogType::Error));
}

TEST_F(TransformTest, EulerAnglesAreNormalisedAndLookAtFacesTheTarget) {
    Transform* t = GameObject::Create("T")->transform();
    t->SetEulerAngles({-10, 370, -0.003f});
    Vector3 e = t->eulerAngles();
    EXPECT_NEAR(e.x, 350, 1e-3f);
    EXPECT_NEAR(e.y, 10, 1e-3f);
    EXPECT_NEAR(e.z, -0.003f, 1e-4f);
    t->SetPosition({0, 0, 0});
    t->LookAt(Vector3(5, 0, 5));
    EXPECT_NEAR(t->eulerAngles().y, 45, 1e-3f);
    ExpectNear(t->forward(), Vector3(1, 0, 1).normalized());
}

TEST_F(TransformTest, ActivationCascadesThroughChildren) {
    GameObject* root = GameObject::Create("R");
    GameObject* mid = GameObject::Create("M", root->transform());
    GameObject* leaf = GameObject::Create("L", mid->transform());
    mid->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    leaf->transform()->SetParent(root->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
}

} // namespace
