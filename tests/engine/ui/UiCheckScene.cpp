/*
 * Builds the UiCheck screen from its JSON file and compares a picture of it with the layout the
 * live elements report. LoadUiCheck instantiates each entry of the objects array and forces a
 * layout pass; CheckUiFrame then finds the elements by path, reads their world rectangles and
 * samples the picture at points given as fractions of them. Mismatches gather as text lines in one
 * vector. The scene must be loaded at the picture's size before the check, because the rectangles
 * come from the running engine and not from the picture.
 */
#include "tests/engine/ui/UiCheckScene.h"

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace uicheck {

using namespace engine;

bool LoadUiCheck(std::string& error) {
    std::string file = Resources::FindFile("scenes/UiCheck.json");
    if (file.empty()) {
        error = "scenes/UiCheck.json is not in any asset root";
        return false;
    }
    std::optional<std::string> text = FileUtil::ReadAll(file);
    if (!text) {
        error = file + ": cannot read the file";
        return false;
    }
    // With exceptions turned off, malformed text gives a discarded value, which has to be tested
    // before the document is searched.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = file + ": not a scene file ({\"objects\": [...]})";
        return false;
    }
    for (const auto& obj : doc["objects"]) {
        // Template::Parse takes text, so each entry is written back to JSON first. If an entry
        // fails, the roots made from earlier entries stay in the engine.
        auto tmpl = Template::Parse(obj.dump(), file, error);
        if (!tmpl) return false;
        GameObject* root = Instantiate(tmpl);
        if (!root) {
            error = file + ": the object " + obj.value("name", std::string("?")) + " was not created";
            return false;
        }
        // Keep the designer's names (instances are "(Clone)"s).
        root->SetName(obj.value("name", root->name()));
    }
    // Brings the layout up to date at once, so that worldRect can be read without running a frame
    // first.
    Canvas::ForceUpdateCanvases();
    return true;
}

namespace {

// Holds references to the picture and the caller's list, so it must not outlive either.
struct Sampler {
    const Texture& frame;
    std::vector<std::string>& failures;

    RectTransform* Find(const char* path) {
        GameObject* go = GameObject::Find(path);
        // The cast also turns down an object with a plain Transform, which has no rectangle; it is
        // reported like a missing one.
        auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
        if (!rt) failures.push_back(std::string(path) + ": not in the scene");
        return rt;
    }
    /// The point at fractions (fx, fy) of the element's screen rectangle.
    static Vector2 At(const Rect& r, float fx, float fy) { return {r.x + r.width * fx, r.y + r.height * fy}; }
    Color Pixel(Vector2 p) const { return frame.GetPixel(int(p.x), int(p.y)); }

    // The predicate alone decides; colour is just the wording for the failure line.
    template <class Pred> void Expect(const char* what, Vector2 p, const char* colour, Pred pred) {
        Color c = Pixel(p);
        if (pred(c)) return;
        char buf[256];
        std::snprintf(buf, sizeof buf, "%s: pixel (%d, %d) is (%.2f, %.2f, %.2f), not %s", what, int(p.x),
                      int(p.y), c.r, c.g, c.b, colour);
        failures.push_back(buf);
    }
    /// Counts near-white pixels inside a rectangle (text).
    int WhiteIn(const Rect& r) const {
        int n = 0;
        // The upper bounds are left out: x from 170 to 370 reads columns 170 to 369.
        for (int y = int(r.yMin()); y < int(r.yMax()); ++y)
            for (int x = int(r.xMin()); x < int(r.xMax()); ++x) {
                Color c = frame.GetPixel(x, y);
                if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++n;
            }
        return n;
    }
};

// Compares channels with each other, so shades may vary: (0.1, 0.2, 0.5) passes, while white fails
// for lack of a margin over red.
bool Blue(Color c) {
    return c.b > 0.4f && c.b > c.r + 0.2f && c.b > c.g + 0.1f;
}
bool Green(Color c) {
    return c.g > 0.5f && c.g > c.r + 0.3f && c.g > c.b + 0.3f;
}
bool Red(Color c) {
    return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f;
}
bool Dark(Color c) {
    return c.r < 0.15f && c.g < 0.15f && c.b < 0.2f;
}
// The lower limit on green keeps pure red out. Gold overlaps this range: (0.9, 0.7, 0.1) passes
// both.
bool Orange(Color c) {
    return c.r > 0.8f && c.g > 0.35f && c.g < 0.75f && c.b < 0.2f;
}
bool Grey(Color c) {
    return c.r > 0.5f && c.r < 0.7f && c.g > 0.5f && c.g < 0.7f && c.b > 0.5f && c.b < 0.7f;
}
bool Light(Color c) {
    return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
}
bool Gold(Color c) {
    return c.r > 0.85f && c.g > 0.6f && c.b < 0.45f;
}

} // namespace

std::vector<std::string> CheckUiFrame(const Texture& frame) {
    std::vector<std::string> failures;
    // Rectangles are in screen pixels, so at another size the samples would hit the wrong places;
    // this one line is then the whole result.
    if (frame.width() != Screen::width() || frame.height() != Screen::height()) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "frame is %dx%d, the screen %dx%d", frame.width(), frame.height(),
                      Screen::width(), Screen::height());
        failures.push_back(buf);
        return failures;
    }
    Sampler s{frame, failures};
    RectTransform* panel = s.Find("Canvas/Panel");
    RectTransform* title = s.Find("Canvas/Title");
    RectTransform* button = s.Find("Canvas/PlayButton");
    RectTransform* label = s.Find("Canvas/PlayButton/Label");
    RectTransform* fill = s.Find("Canvas/ProgressTrack/ProgressFill");
    RectTransform* slider = s.Find("Canvas/Slider");
    RectTransform* handle = s.Find("Canvas/Slider/Handle");
    RectTransform* coin = s.Find("Canvas/Coin");
    // All lookups run before this test, so every missing element is listed, and no null pointer is
    // used below.
    if (!failures.empty()) return failures;

    Rect p = panel->worldRect();
    s.Expect("Panel left of the middle", Sampler::At(p, 0.06f, 0.5f), "the panel's blue", Blue);
    s.Expect("Panel right of the middle", Sampler::At(p, 0.94f, 0.5f), "the panel's blue", Blue);
    // Halfway between the screen's origin and the panel's minimum corner: a corner at (40, 100)
    // gives (20, 50).
    s.Expect("outside the panel", {p.xMin() * 0.5f, p.yMin() * 0.5f}, "anything but the panel's blue",
             [](Color c) { return !Blue(c); });

    Rect t = title->worldRect();
    if (s.WhiteIn(t) < 200) failures.push_back("Title: no white lettering inside its rectangle");
    s.Expect("Title under the letters", Sampler::At(t, 0.5f, 0.03f), "the panel behind the text", Blue);

    Rect b = button->worldRect();
    s.Expect("PlayButton", Sampler::At(b, 0.1f, 0.5f), "the button's green", Green);
    if (s.WhiteIn(label->worldRect()) < 50) failures.push_back("PlayButton/Label: no white lettering");

    Rect f = fill->worldRect();
    // The rectangle keeps its full width whatever the fill amount, so samples at 0.3 and 0.8 fall
    // on either side of the 0.6 edge.
    s.Expect("ProgressFill at 30%", Sampler::At(f, 0.3f, 0.5f), "red (filled)", Red);
    s.Expect("ProgressFill at 80%", Sampler::At(f, 0.8f, 0.5f), "the dark track (unfilled beyond 60%)", Dark);

    Rect sl = slider->worldRect();
    s.Expect("Slider fill at 10%", Sampler::At(sl, 0.1f, 0.5f), "orange (the value is 0.25)", Orange);
    s.Expect("Slider track at 70%", Sampler::At(sl, 0.7f, 0.5f), "the grey track", Grey);
    s.Expect("Slider handle", handle->worldRect().center(), "the white knob", Light);

    // Samples off centre, 30% of the height towards yMin, still inside since the edge is at 50%.
    s.Expect("Coin", coin->worldRect().center() + Vector2(0, -coin->worldRect().height * 0.3f), "gold", Gold);
    return failures;
}

} // namespace uicheck
