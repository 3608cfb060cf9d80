// UI shortcuts: anchored height of a rectangle, image and canvas-group alpha, and the
// tween animation's fade.
#include "tests/engine/tween/TweenFixture.h"

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

// Checks tweens that change one part of a UI value, such as anchored height or alpha, and the
// component that starts a fade when its object becomes active. The first test gives the other
// parts distinctive values and expects them unchanged, then destroys the image under a running
// fade. The second sets up the component on an inactive object, activates it, and repeats this on
// an object with nothing to fade.
TEST_F(TweenTest, AnchoredHeightAndAlphaTweensKeepTheRest) {
    GameObject* panel = GameObject::Create("Panel");
    auto* rect = panel->AddComponent<RectTransform>();
    rect->SetAnchoredPosition({40, -300});
    auto* image = panel->AddComponent<Image>();
    image->color = Color(1, 0.2f, 0.4f, 1);
    auto* group = GameObject::Create("Group")->AddComponent<CanvasGroup>();

    bool slid = false;
    Tween::AnchorPosY(rect, 0.0f, 0.25f).OnComplete([&] { slid = true; });
    Tween::Fade(image, 0.5f, 0.5f).SetEase(Ease::Linear);
    Tween::Fade(group, 0.0f, 0.5f);
    Simulate(0.25f);
    EXPECT_TRUE(slid);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 40.0f);
    // Halfway through a linear fade from 1 to 0.5 the alpha is 0.75.
    EXPECT_NEAR(image->color.a, 0.75f, 1e-3f);
    Simulate(0.3f);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f);
    EXPECT_FLOAT_EQ(image->color.g, 0.2f);
    EXPECT_FLOAT_EQ(image->color.b, 0.4f);
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);

    // A fade on an image that is destroyed half-way stops quietly.
    Tween fading = Tween::Fade(image, 1.0f, 1.0f);
    Simulate(0.2f);
    Object::Destroy(panel);
    Simulate(1.0f);
    EXPECT_FALSE(fading.IsActive());
}

TEST_F(TweenTest, AnimationFadesTheImageOnItsObject) {
    GameObject* go = GameObject::Create("Banner");
    // The object stays inactive while the fields are filled in, so the animation starts with the
    // final type, alpha and duration.
    go->SetActive(false);
    auto* image = go->AddComponent<Image>();
    auto* anim = go->AddComponent<TweenAnimation>();
    anim->animationType = TweenAnimationType::Fade;
    anim->endAlpha = 0.0f;
    anim->duration = 0.5f;
    go->SetActive(true);
    Simulate(0.6f);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);

    LogCapture capture;
    GameObject* bare = GameObject::Create("Bare");
    bare->SetActive(false);
    auto* wrong = bare->AddComponent<TweenAnimation>();
    wrong->animationType = TweenAnimationType::Fade;
    bare->SetActive(true);
    // The error appears during activation, without a frame being run, and names the object.
    EXPECT_TRUE(capture.Contains("a Fade needs an image, text or canvas group on Bare", LogType::Error));
    EXPECT_FALSE(wrong->tween().IsActive());
}
