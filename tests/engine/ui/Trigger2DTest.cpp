// 2D triggers between UI elements, as the reward multiplier's needle uses them: enter once per
// entry into a zone, exit on leaving, the body rule, and rotated shapes.
#include "tests/engine/ui/UiTest.h"

#include "engine/ui/Collider2D.h"

using namespace engine;

namespace {

/// Logs the trigger callbacks of its object.
class TriggerLog : public MonoBehaviour {
public:
    std::vector<std::string> events;
    void OnTriggerEnter2D(Collider2D* other) override {
        events.push_back("enter " + other->gameObject()->name());
    }
    void OnTriggerExit2D(Collider2D* other) override {
        events.push_back("exit " + other->gameObject()->name());
    }
};

class Trigger2DTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    /// A zone (static collider, not a trigger) of the multiplier bar.
    TriggerLog* MakeZone(const std::string& name, float x) {
        auto* rt = MakeRect(name, canvas->transform(), {x, 0}, {100, 100});
        rt->gameObject()->AddComponent<BoxCollider2D>()->size = {100, 100};
        return rt->gameObject()->AddComponent<TriggerLog>();
    }
    /// The needle: a thin trigger box on a kinematic body.
    RectTransform* MakeNeedle(float x) {
        auto* rt = MakeRect("needle", canvas->transform(), {x, 0}, {10, 200});
        auto* box = rt->gameObject()->AddComponent<BoxCollider2D>();
        box->size = {10, 200};
        box->isTrigger = true;
        rt->gameObject()->AddComponent<Rigidbody2D>();
        needleLog = rt->gameObject()->AddComponent<TriggerLog>();
        return rt;
    }
    Canvas* canvas = nullptr;
    TriggerLog* needleLog = nullptr;
};

TEST_F(Trigger2DTest, EnterOncePerEntryAndExitOnLeaving) {
    TriggerLog* x2 = MakeZone("x2", -100);
    TriggerLog* x3 = MakeZone("x3", 100);
    RectTransform* needle = MakeNeedle(-300);
    Step(3);
    EXPECT_TRUE(needleLog->events.empty());

    // Sweep right across both zones, a few units per frame, staying in each for many frames.
    for (float x = -300; x <= 300; x += 8) {
        needle->SetAnchoredPosition({x, 0});
        Step();
    }
    std::vector<std::string> want = {"enter x2", "exit x2", "enter x3", "exit x3"};
    EXPECT_EQ(needleLog->events, want);
    EXPECT_EQ(x2->events, (std::vector<std::string>{"enter needle", "exit needle"}));

    // Back into x3: a second entry is a second enter.
    needle->SetAnchoredPosition({100, 0});
    Step(3);
    EXPECT_EQ(needleLog->events.back(), "enter x3");
    EXPECT_EQ(std::count(x3->events.begin(), x3->events.end(), "enter needle"), 2);

    // Disabling a collider while inside ends the overlap at once.
    x3->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(needleLog->events.back(), "exit x3");
    Step(3);
    EXPECT_EQ(needleLog->events.back(), "exit x3");
}

TEST_F(Trigger2DTest, PairsNeedATriggerAndABody) {
    struct Case {
        const char* what;
        bool needleTrigger, needleBody, zoneBody;
        RigidbodyType2D bodyType;
        bool reports;
    } cases[] = {
        {"trigger on a kinematic body", true, true, false, RigidbodyType2D::Kinematic, true},
        {"trigger on a dynamic body", true, true, false, RigidbodyType2D::Dynamic, true},
        {"no body on either side", true, false, false, RigidbodyType2D::Kinematic, false},
        {"only static bodies", true, true, false, RigidbodyType2D::Static, false},
        {"body on the zone instead", true, false, true, RigidbodyType2D::Kinematic, true},
        {"no trigger on either side", false, true, false, RigidbodyType2D::Kinematic, false},
    };
    for (const Case& c : cases) {
        TriggerLog* zone = MakeZone("zone", 0);
        RectTransform* needle = MakeNeedle(0);
        needle->GetComponent<BoxCollider2D>()->isTrigger = c.needleTrigger;
        needle->GetComponent<Rigidbody2D>()->bodyType = c.bodyType;
        if (!c.needleBody) Object::DestroyImmediate(needle->GetComponent<Rigidbody2D>());
        if (c.zoneBody) zone->gameObject()->AddComponent<Rigidbody2D>();
        Step(2);
        EXPECT_EQ(!zone->events.empty(), c.reports) << c.what;
        Object::DestroyImmediate(zone->gameObject());
        Object::DestroyImmediate(needle->gameObject());
        Step();
    }
}

TEST_F(Trigger2DTest, RotatedNeedleSweepsOverZones) {
    // A needle pivoting at its bottom end, swinging like the multiplier's.
    MakeZone("left", -150);
    MakeZone("right", 150);
    RectTransform* needle = MakeNeedle(0);
    needle->SetPivot({0.5f, 0});
    needle->SetAnchoredPosition({0, -150});
    needle->SetSizeDelta({10, 300});
    // The box is centred on the transform's origin (the pivot): move it up over the needle.
    needle->GetComponent<BoxCollider2D>()->size = {10, 300};
    needle->GetComponent<BoxCollider2D>()->offset = {0, 150};
    Step(2);
    EXPECT_TRUE(needleLog->events.empty()); // upright: between the zones

    needle->transform()->SetLocalEulerAngles({0, 0, 45}); // tip to the left
    Step(2);
    EXPECT_EQ(needleLog->events, (std::vector<std::string>{"enter left"}));
    needle->transform()->SetLocalEulerAngles({0, 0, -45});
    Step(2);
    EXPECT_EQ(needleLog->events, (std::vector<std::string>{"enter left", "exit left", "enter right"}));
}

} // namespace
