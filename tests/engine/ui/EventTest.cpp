// Pointer events through the scripted pointer: clicks only for a press and release on the
// same element, the drag sequence with its threshold, bubbling to the first handler up the
// hierarchy, button listeners and interactability, sliders, event triggers and two fingers.
#include "tests/engine/ui/UiTest.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

/// Logs every pointer event it receives as "<object>:<event>".
class Recorder : public MonoBehaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    void Add(const char* what) { Log().push_back(gameObject()->name() + ":" + what); }
    void OnPointerEnter(const PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Add("Exit"); }
    void OnPointerDown(const PointerEventData&) override { Add("Down"); }
    void OnPointerUp(const PointerEventData&) override { Add("Up"); }
    void OnPointerClick(const PointerEventData&) override { Add("Click"); }
    void OnInitializePotentialDrag(const PointerEventData&) override { Add("InitDrag"); }
    void OnBeginDrag(const PointerEventData&) override { Add("BeginDrag"); }
    void OnDrag(const PointerEventData& e) override {
        Add("Drag");
        lastDrag = e.position;
        lastDelta = e.delta;
    }
    void OnEndDrag(const PointerEventData&) override { Add("EndDrag"); }
    void OnDrop(const PointerEventData&) override { Add("Drop"); }
    Vector2 lastDrag, lastDelta;
};

class EventTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Recorder::Log().clear();
        canvas = MakeCanvas();
    }
    Recorder* MakeRecorder(const std::string& name, Vector2 pos, Vector2 size) {
        return MakeImage(name, canvas->transform(), pos, size)->gameObject()->AddComponent<Recorder>();
    }
    Button* MakeButton(const std::string& name, Vector2 pos, int* clicks) {
        Image* img = MakeImage(name, canvas->transform(), pos, {200, 100});
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    std::vector<std::string>& log() { return Recorder::Log(); }
    Canvas* canvas = nullptr;
    const Vector2 centre{270, 480};
};

TEST_F(EventTest, ClickNeedsPressAndReleaseOnTheSameElement) {
    int clicks = 0;
    MakeButton("button", {0, 0}, &clicks);
    // The button spans 220..320 × 455..505 on screen.
    struct Case {
        const char* what;
        Vector2 down, up;
        int clicks;
    } cases[] = {
        {"down and up inside", centre, centre + Vector2(30, 10), 1},
        {"down inside, up outside", centre, {10, 10}, 0},
        {"down outside, up inside", {10, 10}, centre, 0},
        {"both outside", {10, 10}, {12, 12}, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        Down(c.down);
        Move(c.up);
        Up(c.up);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(EventTest, PointerUpGoesToThePressedElementAndEventsBubbleToTheFirstHandler) {
    Recorder* panel = MakeRecorder("panel", {0, 0}, {400, 400});
    // A plain image (no handlers) on top of the panel, then another recorder elsewhere.
    MakeImage("icon", panel->transform(), {0, 0}, {100, 100});
    MakeRecorder("other", {0, 600}, {200, 200});
    Down(centre);     // on the icon: the panel handles it
    Move({270, 780}); // over "other"
    Up({270, 780});
    // Moving onto "other" hovers it first, then drags the panel, which gets the release and
    // the end of the drag; "other" gets the drop.
    std::vector<std::string> want = {"panel:Enter", "panel:Down",      "panel:InitDrag", "panel:Exit",
                                     "other:Enter", "panel:BeginDrag", "panel:Drag",     "panel:Up",
                                     "other:Drop",  "panel:EndDrag",   "other:Exit"};
    EXPECT_EQ(log(), want);
}

TEST_F(EventTest, DragStartsAfterTheThresholdAndEndsOnRelease) {
    Recorder* r = MakeRecorder("area", {0, 0}, {500, 500});
    Down(centre);
    Move(centre + Vector2(5, 0)); // under the 10-pixel threshold: no drag yet
    EXPECT_EQ(log(), (std::vector<std::string>{"area:Enter", "area:Down", "area:InitDrag"}));
    Move(centre + Vector2(12, 0));
    Step(); // no movement: no drag event
    Move(centre + Vector2(20, 5));
    EXPECT_EQ(r->lastDrag, centre + Vector2(20, 5));
    EXPECT_EQ(r->lastDelta, Vector2(8, 5));
    Up(centre + Vector2(20, 5));
    std::vector<std::string> want = {"area:Enter",   "area:Down", "area:InitDrag", "area:BeginDrag",
                                     "area:Drag",    "area:Drag", "area:Up",       "area:Click",
                                     "area:EndDrag", "area:Exit"};
    EXPECT_EQ(log(), want);

    // A smaller threshold from the scene's event system starts the drag sooner.
    log().clear();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>()->pixelDragThreshold = 2;
    Down(centre);
    Move(centre + Vector2(3, 0));
    ASSERT_GE(log().size(), 5u);
    EXPECT_EQ(log()[3], "area:BeginDrag");
    Up(centre + Vector2(3, 0));
}

TEST_F(EventTest, ButtonListenersAndInteractability) {
    int clicks = 0, second = 0;
    Button* b = MakeButton("button", {0, 0}, &clicks);
    int id = b->onClick.AddListener([&] { ++second; });
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(second, 1);

    b->onClick.RemoveListener(id);
    Tap(centre);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(second, 1);

    b->interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 2);
    b->interactable = true;

    // A canvas group above switches interaction off too, and its alpha is not a factor.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 2);
    group->interactable = true;
    group->alpha = 0.0f;
    Tap(centre);
    EXPECT_EQ(clicks, 3);

    b->onClick.RemoveAllListeners();
    Tap(centre);
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventTest, PressedButtonTintsItsGraphicUntilReleased) {
    int clicks = 0;
    Button* b = MakeButton("button", {0, 0}, &clicks);
    Image* img = b->GetComponent<Image>();
    Step();
    EXPECT_EQ(img->tint(), b->colors.normalColor);
    Down(centre);
    Step(10); // longer than the 0.1 s fade
    EXPECT_EQ(img->tint(), b->colors.pressedColor);
    // The colour set by game code is untouched; the tint multiplies it.
    EXPECT_EQ(img->color, Color::white());
    Up(centre);
    Step(10);
    EXPECT_EQ(img->tint(), b->colors.normalColor);
    b->interactable = false;
    Step(10);
    EXPECT_EQ(img->tint(), b->colors.disabledColor);
}

TEST_F(EventTest, SpriteSwapShowsThePressedSpriteWhileHeldAndLeavesTheTint) {
    int clicks = 0;
    Button* b = MakeButton("button", {0, 0}, &clicks);
    Image* img = b->GetComponent<Image>();
    const auto& texture = Texture::White();
    auto normal = Sprite::Create(texture), pressed = Sprite::Create(texture),
         disabled = Sprite::Create(texture);
    img->sprite = normal;
    b->transition = SelectableTransition::SpriteSwap;
    b->spriteState.pressedSprite = pressed;
    b->spriteState.disabledSprite = disabled;
    Step();
    EXPECT_EQ(img->activeSprite(), normal);
    Down(centre);
    EXPECT_EQ(img->activeSprite(), pressed);
    Step(10);
    EXPECT_EQ(img->tint(), Color::white()) << "a sprite swap never tints";
    // Slid off while held it stays pressed; released there, no click and the own sprite again.
    Move({10, 10});
    EXPECT_EQ(img->activeSprite(), pressed);
    Up({10, 10});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(img->activeSprite(), normal);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->activeSprite(), normal);
    b->interactable = false;
    Step();
    EXPECT_EQ(img->activeSprite(), disabled);
    // Disabled with the object, the image goes back to its own sprite.
    b->SetEnabled(false);
    EXPECT_EQ(img->activeSprite(), normal);
}

TEST_F(EventTest, SliderFollowsThePointerAndReportsChanges) {
    // A horizontal slider: track 800 units wide at the centre, with fill and handle.
    auto* track = MakeRect("slider", canvas->transform(), {0, 0}, {800, 40});
    track->gameObject()->AddComponent<Image>();
    auto* slider = track->gameObject()->AddComponent<Slider>();
    auto* fill = MakeRect("fill", track, {0, 0}, {0, 0});
    auto* handle = MakeRect("handle", track, {0, 0}, {40, 60});
    handle->gameObject()->AddComponent<Image>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    slider->SetValue(0.25f);
    // Fill spans the first quarter; the handle sits at it (track: screen 70..470).
    EXPECT_NEAR(fill->worldRect().xMax(), 170.0f, 1e-3f);
    EXPECT_NEAR(handle->worldRect().center().x, 170.0f, 1e-3f);

    // A press on the track jumps there; dragging follows without a threshold.
    Down({370, 480});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    Move({372, 480});
    EXPECT_NEAR(slider->value(), 0.755f, 1e-4f);
    Move({600, 480}); // beyond the end: clamped
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Up({600, 480});
    EXPECT_EQ(changes.size(), 4u);

    slider->SetValueWithoutNotify(0.5f);
    slider->SetValue(0.5f);
    EXPECT_EQ(changes.size(), 4u);

    slider->wholeNumbers = true;
    slider->maxValue = 10;
    slider->SetValue(6.6f);
    EXPECT_FLOAT_EQ(slider->value(), 7.0f);
    EXPECT_NEAR(slider->normalizedValue(), 0.7f, 1e-6f);
}

TEST_F(EventTest, EventTriggerEntriesGetThePointerData) {
    // As the steering wheel sets itself up: down, drag, end drag and up entries.
    Image* wheel = MakeImage("wheel", canvas->transform(), {0, 0}, {400, 400});
    wheel->color = Color::clear();
    auto* trigger = wheel->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    Vector2 lastPos;
    trigger->Add(EventTriggerType::PointerDown).AddListener([&](const PointerEventData& e) {
        seen.push_back("down");
        lastPos = e.position;
    });
    trigger->Add(EventTriggerType::Drag).AddListener([&](const PointerEventData& e) {
        seen.push_back("drag");
        lastPos = e.position;
    });
    auto release = [&](const PointerEventData&) { seen.push_back("release"); };
    trigger->Add(EventTriggerType::EndDrag).AddListener(release);
    trigger->Add(EventTriggerType::PointerUp).AddListener(release);

    Down(centre + Vector2(50, 0));
    EXPECT_EQ(lastPos, centre + Vector2(50, 0));
    Move(centre + Vector2(50, 30));
    EXPECT_EQ(lastPos, centre + Vector2(50, 30));
    Up(centre + Vector2(50, 30));
    // A release after a drag runs the release step twice: up, then end of drag.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "drag", "release", "release"}));
}

TEST_F(EventTest, TwoFingersPressTwoButtonsIndependently) {
    int left = 0, right = 0;
    MakeButton("left", {-300, 0}, &left);
    MakeButton("right", {300, 0}, &right);
    Vector2 l = centre + Vector2(-150, 0), r = centre + Vector2(150, 0);
    ScriptedInput::TouchDown(1, l);
    Step();
    ScriptedInput::TouchDown(2, r);
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    ScriptedInput::TouchUp(2, r);
    Step();
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    ScriptedInput::TouchUp(1, l);
    Step();
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(EventTest, InstallingAgainDoesNotDoubleTheEvents) {
    InstallUi(*engine);
    MakeRecorder("area", {0, 0}, {200, 200});
    Tap(centre);
    EXPECT_EQ(log(), (std::vector<std::string>{"area:Enter", "area:Down", "area:InitDrag", "area:Up",
                                               "area:Click", "area:Exit"}));
}

TEST_F(EventTest, ElementDestroyedWhilePressedIsForgotten) {
    int clicks = 0;
    Button* b = MakeButton("button", {0, 0}, &clicks);
    Down(centre);
    Object::Destroy(b->gameObject());
    Step();
    Up(centre);
    EXPECT_EQ(clicks, 0);
    // The next press works on whatever is there now.
    MakeButton("again", {0, 0}, &clicks);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

} // namespace
