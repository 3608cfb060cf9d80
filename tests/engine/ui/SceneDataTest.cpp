// UI components as designers write them in scene and template files: every serialised field
// reaches the component, and the event lists (button clicks, slider changes, event-trigger
// entries) call what the file says.
#include "tests/engine/ui/UiTest.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Register.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Builds small UI scenes from inline JSON and checks what arrives in the live components. Each
// scene goes through Load, which parses the text into a template and instantiates it, and the
// tests then look objects up by name under the returned root. Event lists are proved by effect: a
// tap, a slider change or a press has to alter another object of the same scene. The last test
// stays at the parsing stage and expects an error instead of a template.
class SceneDataTest : public uitest::UiTest {
protected:
    // The JSON names components, fields and enum values as strings, so their types have to be
    // registered before a template using them is parsed.
    void RegisterTypes() override {
        RegisterCoreTypes();
        RegisterSceneTypes();
        RegisterUiTypes();
    }
    // A parse failure is recorded with the parser's message but does not stop the test. The result
    // is then null, so callers assert on it before using it.
    GameObject* Load(const std::string& json) {
        std::string error;
        auto t = Template::Parse(json, "test.json", error);
        EXPECT_TRUE(t) << error;
        return t ? Instantiate(t) : nullptr;
    }
};

TEST_F(SceneDataTest, FieldsAndEventListsFromATemplate) {
    // The "ref" numbers match the "id" values in the same text, and may point forward: the slider
    // (3 before 5) targets the Label declared after it. An event entry without "component" calls
    // the method on the GameObject itself, while the slider's entry names the Text component.
    GameObject* root = Load(R"({
        "id": 1, "name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 3}},
                       {"type": "CanvasScaler", "fields": {"matchWidthOrHeight": 1}},
                       {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": true}}],
        "children": [
            {"id": 2, "name": "Target", "active": false},
            {"id": 3, "name": "Button",
             "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                     "anchoredPosition": [100, 200], "sizeDelta": [300, 100]}},
                {"type": "Image", "fields": {"color": "#ff000080", "type": "Filled", "fillMethod": "Vertical",
                                             "fillAmount": 0.5, "raycastTarget": true}},
                {"type": "Button", "fields": {
                    "colors": {"pressedColor": [0, 0, 1, 1], "fadeDuration": 0},
                    "onClick": [{"target": {"ref": 2}, "method": "SetActive", "arg": true}]}}]},
            {"id": 4, "name": "Slider",
             "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [400, 40]}},
                {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 3,
                    "onValueChanged": [{"target": {"ref": 5}, "component": "Text", "method": "set_enabled",
                                        "arg": false}]}}]},
            {"id": 5, "name": "Label",
             "components": [{"type": "RectTransform"},
                            {"type": "Text", "fields": {"text": "Hi", "fontSize": 30, "fontStyle": "Bold",
                                                        "alignment": "LowerRight", "resizeTextForBestFit": true}}]},
            {"id": 6, "name": "Pad",
             "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [0, -500], "sizeDelta": [200, 200]}},
                {"type": "Image"},
                {"type": "EventTrigger", "fields": {"triggers": [
                    {"eventID": "PointerDown", "callback": [{"target": {"ref": 2}, "method": "SetActive", "arg": false}]}
                ]}}]}
        ]})");
    ASSERT_TRUE(root);
    Step();
    auto* canvas = root->GetComponent<Canvas>();
    EXPECT_EQ(canvas->sortingOrder, 3);
    // Height matched: 960 / 1920.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);

    GameObject* button = root->transform()->Find("Button")->gameObject();
    auto* rt = dynamic_cast<RectTransform*>(button->transform());
    ASSERT_TRUE(rt);
    // Anchor and pivot are both at the lower-left corner, so the position is simply (100, 200) ×
    // 0.5.
    EXPECT_EQ(rt->worldRect().position(), Vector2(50, 100));
    auto* img = button->GetComponent<Image>();
    EXPECT_EQ(img->type, ImageType::Filled);
    EXPECT_EQ(img->fillMethod, FillMethod::Vertical);
    // The last two hex digits of the colour are its alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(img->color.a, 128.0f / 255.0f, 1e-6f);
    auto* b = button->GetComponent<Button>();
    EXPECT_EQ(b->targetGraphic.get(), img); // filled in from the object's own graphic
    EXPECT_EQ(b->colors.pressedColor, Color::blue());

    GameObject* target = root->transform()->Find("Target")->gameObject();
    // The button covers x 50..200 and y 100..150 in pixels, so this point is just inside its
    // corner. Target starts inactive in the file, so only the click can make the next check hold.
    Tap({60, 110});
    EXPECT_TRUE(target->activeSelf());

    auto* slider = root->transform()->Find("Slider")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    auto* label = root->transform()->Find("Label")->GetComponent<Text>();
    EXPECT_EQ(label->fontStyle, FontStyle::Bold);
    EXPECT_EQ(label->alignment, TextAnchor::LowerRight);
    // The argument passed on is the file's fixed false, not the new slider value. 4 is whole and
    // within 0..10, so neither limit changes it.
    slider->SetValue(4.0f);
    EXPECT_FALSE(label->enabled());

    // The pad's trigger entry runs on pointer down (pad centre: screen (270, 230)).
    Down({270, 230});
    // Checked before the release, so the press alone must have run the entry. It relies on the
    // earlier tap having left Target active.
    EXPECT_FALSE(target->activeSelf());
    Up({270, 230});
}

TEST_F(SceneDataTest, CanvasGroupsCombine) {
    GameObject* root = Load(R"({
        "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                                         {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": false}}],
        "children": [{"name": "Inner", "components": [{"type": "RectTransform"},
                                         {"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
            "children": [{"name": "Leaf", "components": [{"type": "RectTransform"}]}]}]})");
    ASSERT_TRUE(root);
    Transform* leaf = root->transform()->Find("Inner/Leaf");
    // Leaf has no group of its own; the alphas of its ancestors multiply, 0.5 × 0.5. One ancestor
    // that is not interactable is enough to switch the leaf off.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(leaf), 0.25f);
    EXPECT_FALSE(CanvasGroup::InteractableAt(leaf));
    auto* inner = root->transform()->Find("Inner")->GetComponent<CanvasGroup>();
    // Cuts the root's group out of the chain, leaving Inner's alpha of 0.5 and its default
    // interactable state. No frame is stepped in between, so the queries must read the groups as
    // they are now.
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(leaf), 0.5f);
    EXPECT_TRUE(CanvasGroup::InteractableAt(leaf));
}

TEST_F(SceneDataTest, BadFieldValuesAreReportedWithTheirPlace) {
    std::string error;
    // The outer "type" picks the component and the inner one is the Image's own field. The JSON is
    // well formed; only the enum name is unknown, and that must already fail in Parse.
    auto t = Template::Parse(R"({"name": "X", "components": [{"type": "RectTransform"},
        {"type": "Image", "fields": {"type": "Stretched"}}]})",
                             "bad.json", error);
    EXPECT_FALSE(t);
    // The message has to carry both the file name given to Parse and the offending value, so that
    // a designer can find the entry.
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Stretched"), std::string::npos) << error;
}

} // namespace
