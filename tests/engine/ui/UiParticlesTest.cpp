// Confetti on a canvas: a burst throws every piece from the emitter line, the pieces rise,
// slow down in the air and fall, fade at the end of their lives and are gone after them; a
// time scale of 0 holds them; they never catch the pointer; the same seed throws the same burst.
#include "tests/engine/ui/UiTest.h"

#include "engine/core/Time.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiParticles.h"

#include <cmath>

using namespace engine;

namespace {

class UiParticlesTest : public uitest::UiTest {
protected:
    /// A 400 × 200 element at the canvas centre throwing straight up from its bottom edge.
    UiParticles* MakeBurst() {
        Canvas* canvas = MakeCanvas();
        RectTransform* rt = MakeRect("confetti", canvas->transform(), {0, 0}, {400, 200});
        auto* p = rt->gameObject()->AddComponent<UiParticles>();
        p->count = 50;
        p->lifetime = 2.0f;
        p->lifetimeRandomness = 0.0f;
        p->speed = 1000.0f;
        p->speedRandomness = 0.0f;
        p->direction = 90.0f;
        p->spread = 0.0f;
        p->gravity = 800.0f;
        p->drag = 1.0f;
        p->fadeOut = 0.25f;
        p->randomSeed = 7;
        return p;
    }
    static int Quads(const UiParticles& p) {
        UiMesh m;
        p.PopulateMesh(m, UiMeshContext{});
        return int(m.indices.size() / 6);
    }
};

TEST_F(UiParticlesTest, APieceRisesSlowsAndFallsThenFadesAndIsGone) {
    UiParticles* p = MakeBurst();
    EXPECT_EQ(p->aliveCount(), 0);
    EXPECT_EQ(Quads(*p), 0) << "nothing is drawn before Play";
    p->Play();
    EXPECT_EQ(p->aliveCount(), 50);
    EXPECT_EQ(Quads(*p), 50);
    // Every piece starts on the bottom edge (local y -100, x within -200..200).
    for (int i = 0; i < 50; ++i) {
        UiParticles::PieceState s = p->StateOf(i, 0.0f);
        ASSERT_TRUE(s.alive);
        EXPECT_NEAR(s.position.y, -100.0f, 1e-3f);
        EXPECT_GE(s.position.x, -200.0f);
        EXPECT_LE(s.position.x, 200.0f);
    }
    // Straight up with drag k = 1 and gravity g = 800: y(t) = (v0 + g/k)(1 - e^-t) - g t.
    auto expected = [](float t) { return -100.0f + 1800.0f * (1.0f - std::exp(-t)) - 800.0f * t; };
    float apex = std::log(1800.0f / 800.0f); // where the speed is 0
    for (float t : {0.2f, apex, 1.5f})
        EXPECT_NEAR(p->StateOf(0, t).position.y, expected(t), 0.5f) << t;
    EXPECT_GT(p->StateOf(0, apex).position.y, p->StateOf(0, apex - 0.3f).position.y);
    EXPECT_GT(p->StateOf(0, apex).position.y, p->StateOf(0, apex + 0.3f).position.y);
    EXPECT_NEAR(p->StateOf(0, 0.0f).position.x, p->StateOf(0, 1.0f).position.x, 1e-3f) << "no sideways drift";

    // Opaque until the last quarter of its life, half faded half way through it, then gone.
    EXPECT_FLOAT_EQ(p->StateOf(0, 1.4f).color.a, 1.0f);
    EXPECT_NEAR(p->StateOf(0, 1.75f).color.a, 0.5f, 1e-3f);
    EXPECT_FALSE(p->StateOf(0, 2.0f).alive);

    Simulate(1.0f);
    EXPECT_EQ(p->aliveCount(), 50);
    // A time scale of 0 holds the burst.
    Time::SetTimeScale(0.0f);
    Simulate(5.0f);
    EXPECT_EQ(p->aliveCount(), 50);
    Time::SetTimeScale(1.0f);
    Simulate(1.1f);
    EXPECT_EQ(p->aliveCount(), 0);
    EXPECT_EQ(Quads(*p), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(UiParticlesTest, PiecesNeverCatchThePointerAndASeedRepeatsTheBurst) {
    UiParticles* p = MakeBurst();
    p->raycastTarget = true;
    p->Play();
    EXPECT_FALSE(p->Raycast({270, 480}));

    p->spread = 60.0f;
    p->speedRandomness = 0.5f;
    p->colors = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
    p->Play();
    UiParticles::PieceState first = p->StateOf(3, 0.5f);
    p->Play();
    UiParticles::PieceState again = p->StateOf(3, 0.5f);
    EXPECT_EQ(first.position, again.position);
    EXPECT_EQ(first.color, again.color);
    int red = 0;
    for (int i = 0; i < 50; ++i) {
        Color c = p->StateOf(i, 0.0f).color;
        EXPECT_TRUE(c == Color(1, 0, 0, 1) || c == Color(0, 0, 1, 1));
        red += c == Color(1, 0, 0, 1);
    }
    EXPECT_GT(red, 5);
    EXPECT_LT(red, 45);
    p->Clear();
    EXPECT_EQ(p->aliveCount(), 0);
}

} // namespace
