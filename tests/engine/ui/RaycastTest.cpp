// Which element a pointer hits: the canvas with the higher sort order first, then the element
// drawn last (later siblings and children above their parents); elements that are not
// raycast targets, are hidden, or sit under a canvas group that lets raycasts through are
// passed over.
#include "tests/engine/ui/UiTest.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class RaycastTest : public uitest::UiTest {
protected:
    /// The name of the topmost element at a screen point ("" for none).
    std::string HitAt(Vector2 p) {
        auto hits = EventSystem::RaycastAll(p);
        return hits.empty() ? "" : hits.front().gameObject->name();
    }
    // Screen centre of a 540 × 960 window.
    const Vector2 centre{270, 480};
};

TEST_F(RaycastTest, LaterSiblingsAndChildrenAreOnTop) {
    Canvas* c = MakeCanvas();
    Image* back = MakeImage("back", c->transform(), {0, 0}, {400, 400});
    MakeImage("front", c->transform(), {100, 0}, {400, 400});
    MakeImage("child", back->transform(), {-150, 0}, {50, 50});
    // Centre: both boxes overlap; the later sibling wins.
    EXPECT_EQ(HitAt(centre), "front");
    // Left of front: only back (and its child, drawn after it).
    EXPECT_EQ(HitAt(centre + Vector2(-90, 0)), "back");
    EXPECT_EQ(HitAt(centre + Vector2(-75, 0)), "child");
    // Outside everything.
    EXPECT_EQ(HitAt({5, 5}), "");

    // Every hit, topmost first.
    auto all = EventSystem::RaycastAll(centre);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].gameObject->name(), "back");
    EXPECT_GT(all[0].depth, all[1].depth);
}

TEST_F(RaycastTest, HigherSortOrderCanvasWinsWhateverItsCreationOrder) {
    Canvas* top = MakeCanvas("Top", 5);
    Canvas* bottom = MakeCanvas("Bottom", 0);
    MakeImage("onTop", top->transform(), {0, 0}, {100, 100});
    MakeImage("below", bottom->transform(), {0, 0}, {100, 100});
    EXPECT_EQ(HitAt(centre), "onTop");
    top->sortingOrder = -1;
    EXPECT_EQ(HitAt(centre), "below");
}

TEST_F(RaycastTest, PassThroughCases) {
    // Each case changes the scene so that the front panel no longer stops the pointer.
    struct Case {
        const char* what;
        void (*apply)(GameObject* front, GameObject* group);
        const char* expected;
    } cases[] = {
        {"nothing changed", [](GameObject*, GameObject*) {}, "front"},
        {"raycast target off",
         [](GameObject* f, GameObject*) { f->GetComponent<Image>()->raycastTarget = false; }, "back"},
        {"front inactive", [](GameObject* f, GameObject*) { f->SetActive(false); }, "back"},
        {"image disabled", [](GameObject* f, GameObject*) { f->GetComponent<Image>()->SetEnabled(false); },
         "back"},
        {"fully transparent still blocks",
         [](GameObject* f, GameObject*) { f->GetComponent<Image>()->color = Color::clear(); }, "front"},
        {"group lets raycasts through",
         [](GameObject*, GameObject* g) { g->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "back"},
        {"disabled group has no effect",
         [](GameObject*, GameObject* g) {
             auto* cg = g->AddComponent<CanvasGroup>();
             cg->blocksRaycasts = false;
             cg->SetEnabled(false);
         },
         "front"},
        {"inner group ignoring its parents blocks again",
         [](GameObject* f, GameObject* g) {
             g->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             f->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         "front"},
        {"group alpha 0 still blocks",
         [](GameObject*, GameObject* g) { g->AddComponent<CanvasGroup>()->alpha = 0; }, "front"},
        {"canvas with its raycaster disabled",
         [](GameObject*, GameObject* g) {
             g->transform()->parent()->gameObject()->AddComponent<GraphicRaycaster>()->SetEnabled(false);
         },
         ""},
    };
    for (const Case& tc : cases) {
        Canvas* c = MakeCanvas();
        MakeImage("back", c->transform(), {0, 0}, {300, 300});
        auto* group = MakeRect("group", c->transform(), {0, 0}, {300, 300});
        Image* front = MakeImage("front", group, {0, 0}, {300, 300});
        tc.apply(front->gameObject(), group->gameObject());
        EXPECT_EQ(HitAt(centre), tc.expected) << tc.what;
        Object::DestroyImmediate(c->gameObject());
    }
}

TEST_F(RaycastTest, TextsAreTargetsByDefaultAndRotatedElementsHitInTheirOwnFrame) {
    Canvas* c = MakeCanvas();
    auto* label = MakeRect("label", c->transform(), {0, 0}, {200, 40});
    label->gameObject()->AddComponent<Text>()->text = "Play";
    EXPECT_EQ(HitAt(centre), "label");

    // A long thin bar turned by 90 degrees covers a vertical strip.
    Image* bar = MakeImage("bar", c->transform(), {0, 300}, {400, 20});
    bar->transform()->SetLocalEulerAngles({0, 0, 90});
    Vector2 barCentre = centre + Vector2(0, 150);
    EXPECT_EQ(HitAt(barCentre + Vector2(0, 90)), "bar");
    EXPECT_EQ(HitAt(barCentre + Vector2(90, 0)), "");
}

} // namespace
