// The animator on the committed passenger: triggers move the machine between its clips with a
// cross-fade, the clips pose the joint objects the model was copied into, and the skinned
// body's joint matrices follow those objects, so the legs of the mesh swing.
#include "tests/support/EngineTest.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Register.h"
#include "engine/core/Log.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Register.h"
#include "engine/scene/Template.h"

using namespace engine;

namespace {

class AnimatorTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override {
        EngineTest::RegisterTypes();
        RegisterSceneTypes();
        RegisterRenderTypes();
        RegisterAnimTypes();
    }
    void Configure(EngineConfig& config) override {
        config.assetRoots = {testsupport::SourceDir() + "/assets"};
    }

    /// A passenger figure with an Idle/Walk machine, as the passenger template builds it.
    Animator* MakeFigure(float crossFade = 0.2f) {
        std::string json = R"({"name": "Passenger", "components": [{"type": "Animator", "fields": {
            "model": "Models/Passenger", "entryState": "Idle", "crossFade": )" +
                           std::to_string(crossFade) + R"(,
            "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}],
            "transitions": [{"trigger": "Walk", "state": "Walk"}, {"trigger": "Idle", "state": "Idle"}]}}],
          "children": [{"name": "Figure", "model": "Models/Passenger"}]})";
        std::string error;
        auto t = Template::Parse(json, "passenger", error);
        EXPECT_TRUE(t) << error;
        GameObject* go = t ? Instantiate(t) : nullptr;
        return go ? go->GetComponent<Animator>() : nullptr;
    }
    static Transform* Bone(Animator* a, const char* name) {
        std::function<Transform*(Transform*)> find = [&](Transform* t) -> Transform* {
            if (t->gameObject()->name() == name) return t;
            for (int i = 0; i < t->childCount(); ++i)
                if (Transform* f = find(t->GetChild(i))) return f;
            return nullptr;
        };
        return find(a->transform());
    }
    /// Where the skinned body puts a bind-pose vertex of a joint now (renderer space).
    static Vector3 Skinned(SkinnedMeshRenderer* body, int joint, Vector3 v) {
        auto joints = body->JointMatrices();
        return joints.empty() ? Vector3(1e9f, 1e9f, 1e9f) : joints[size_t(joint)].MultiplyPoint3x4(v);
    }
    static int JointOf(SkinnedMeshRenderer* body, const char* bone) {
        const auto& bones = body->bones();
        for (size_t k = 0; k < bones.size(); ++k)
            if (bones[k] && bones[k]->gameObject()->name() == bone) return int(k);
        return -1;
    }
};

TEST_F(AnimatorTest, TheModelsSkinnedNodeBecomesASkinnedBodyBoundToItsJointObjects) {
    Animator* anim = MakeFigure();
    ASSERT_NE(anim, nullptr);
    auto* body = anim->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr) << "the Figure node is drawn by a SkinnedMeshRenderer";
    ASSERT_TRUE(body->sharedMesh && body->sharedMesh->skinned());
    EXPECT_EQ(body->bones().size(), body->model->skins[size_t(body->skin)].joints.size());
    // Before any clip runs the figure stands in its bind pose: every vertex stays put.
    Vector3 foot{-0.1f, 0.05f, 0};
    int leg = JointOf(body, "LegL");
    ASSERT_GE(leg, 0);
    Vector3 still = Skinned(body, leg, foot);
    EXPECT_NEAR(Vector3::Distance(still, foot), 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, WalkSwingsTheLegsOfTheMeshAndIdleBringsThemBack) {
    Animator* anim = MakeFigure(0.0f);
    ASSERT_NE(anim, nullptr);
    auto* body = anim->GetComponentInChildren<SkinnedMeshRenderer>();
    int legL = JointOf(body, "LegL"), legR = JointOf(body, "LegR"), head = JointOf(body, "Head");
    ASSERT_TRUE(legL >= 0 && legR >= 0 && head >= 0);
    Step();
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->SetTrigger("Walk");
    Step();
    EXPECT_EQ(anim->currentState(), "Walk");
    EXPECT_FALSE(anim->IsTriggerSet("Walk")) << "a taken trigger is cleared";
    // Over one stride each foot swings forward and back, the two always on opposite sides.
    float minL = 1e9f, maxL = -1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        Vector3 l = Skinned(body, legL, {-0.1f, 0.05f, 0}), r = Skinned(body, legR, {0.1f, 0.05f, 0});
        minL = std::min(minL, l.z), maxL = std::max(maxL, l.z);
        if (std::fabs(l.z) > 0.1f) {
            EXPECT_LT(l.z * r.z, 0.0f) << "frame " << frame;
        }
    }
    EXPECT_LT(minL, -0.2f);
    EXPECT_GT(maxL, 0.2f);
    anim->SetTrigger("Idle");
    Simulate(0.5f);
    EXPECT_EQ(anim->currentState(), "Idle");
    Vector3 l = Skinned(body, legL, {-0.1f, 0.05f, 0});
    EXPECT_LT(std::fabs(l.z), 0.15f) << "standing, the feet are under the body";
}

TEST_F(AnimatorTest, ACrossFadeBlendsAndAPausedClockHoldsThePose) {
    Animator* anim = MakeFigure(1.0f);
    ASSERT_NE(anim, nullptr);
    Transform* leg = Bone(anim, "LegL");
    ASSERT_NE(leg, nullptr);
    Animator* direct = MakeFigure(0.0f);
    Step();
    Quaternion standing = leg->localRotation();
    anim->SetTrigger("Walk");
    direct->SetTrigger("Walk");
    // Half a second in, halfway through the fade (the stride's widest point), the leg has
    // turned only part of the way it turns without one.
    Simulate(0.5f);
    float faded = Quaternion::Angle(leg->localRotation(), standing);
    float full = Quaternion::Angle(Bone(direct, "LegL")->localRotation(), standing);
    EXPECT_GT(full, 5.0f);
    EXPECT_LT(faded, full * 0.9f);

    Quaternion held = leg->localRotation();
    Time::SetTimeScale(0.0f);
    Simulate(0.5f);
    Time::SetTimeScale(1.0f);
    EXPECT_LT(Quaternion::Angle(leg->localRotation(), held), 0.01f);
}

TEST_F(AnimatorTest, ATriggerWithNoTransitionStaysSetAndWarnsOnce) {
    Animator* anim = MakeFigure();
    ASSERT_NE(anim, nullptr);
    LogCapture log;
    anim->SetTrigger("Jump");
    Step(3);
    EXPECT_TRUE(anim->IsTriggerSet("Jump"));
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    anim->ResetTrigger("Jump");
    EXPECT_FALSE(anim->IsTriggerSet("Jump"));
    EXPECT_FALSE(anim->Play("Swim")) << "an unknown state changes nothing";
    EXPECT_EQ(anim->currentState(), "Idle");
}

} // namespace
