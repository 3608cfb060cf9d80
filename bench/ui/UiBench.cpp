// UI benchmarks on a screen of 40 cards (each a panel image, a title text, a filled bar and
// a button with its label: 200 graphics), headless:
//   BM_UiFrame      one engine frame with the pointer moving over the screen (layout, hit
//                   tests, pointer events, selectable tints);
//   BM_UiMeshBuild  the CPU side of drawing the screen: every graphic's triangles, text
//                   layout included, moved to screen space (what the Render hook does before
//                   the GL upload).
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace engine;

// Builds a screen of cards in code and measures it in two ways: as complete engine frames under a
// moving pointer, and as mesh building alone. Rect makes every element below the canvas, giving it
// a size and a position relative to its parent. Fixture brings up the engine, scripted input and
// UI, builds the screen and runs two frames, so both benchmarks start from a screen that has
// already been through the frame loop. The frame benchmark hands over a pointer event before each
// frame, while the mesh benchmark runs no frames and walks the UI scene itself.
RectTransform* Rect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

void BuildScreen() {
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();
    Transform* root = canvasGo->transform();
    for (int i = 0; i < 40; ++i) {
        // Four columns and ten rows centred on the canvas: x from -390 to 390, y from -810 to 810.
        // Card 5 is in column 1, row 1, at (-130, -630). The steps of 260 and 180 leave gaps of 10
        // between cards of 250 by 170.
        float x = float(i % 4) * 260.0f - 390.0f, y = float(i / 4) * 180.0f - 810.0f;
        auto* card = Rect("Card" + std::to_string(i), root, {x, y}, {250, 170});
        card->gameObject()->AddComponent<Image>()->color = Color(0.1f, 0.2f, 0.5f, 1.0f);
        auto* title = Rect("Title", card, {0, 55}, {230, 40})->gameObject()->AddComponent<Text>();
        // The tags make text layout deal with bold and colour runs as well as plain letters.
        title->text = "<b><color=#ffd84d>Level " + std::to_string(i + 1) + "</color></b> reward";
        title->fontSize = 24;
        auto* bar = Rect("Bar", card, {0, 10}, {230, 20})->gameObject()->AddComponent<Image>();
        bar->type = ImageType::Filled;
        bar->fillMethod = FillMethod::Radial360;
        // Fills run from 0 to 0.975, so the radial bars do not all produce the same shape.
        bar->fillAmount = float(i) / 40.0f;
        auto* button = Rect("Button", card, {0, -50}, {200, 50});
        button->gameObject()->AddComponent<Image>();
        // The listener does nothing, so a click goes through the event call without adding work.
        button->gameObject()->AddComponent<Button>()->onClick.AddListener([] {});
        auto* label = Rect("Label", button, {0, 0}, {200, 50})->gameObject()->AddComponent<Text>();
        label->text = "Claim";
        label->fontSize = 28;
        label->alignment = TextAnchor::MiddleCenter;
    }
}

struct Fixture {
    Fixture() {
        Debug::SetStderr(false);
        RegisterCoreTypes();
        RegisterUiTypes();
        EngineConfig config;
        engine = std::make_unique<Engine>(config);
        Screen::SetSize(540, 960);
        InstallInput(*engine, InputBackend::Scripted);
        InstallUi(*engine);
        BuildScreen();
        // Run before any timing, so that the first layout of the new screen is not part of the
        // figures.
        engine->RunFrames(2);
    }
    ~Fixture() {
        // Destroyed explicitly while stderr is still off; the member itself would only be
        // destroyed after this body, when messages are on again.
        engine.reset();
        Debug::SetStderr(true);
    }
    std::unique_ptr<Engine> engine;
};

void BM_UiFrame(benchmark::State& state) {
    Fixture f;
    int frame = 0;
    for (auto _ : state) {
        // The pointer presses, drags across the cards and releases, over and over.
        int phase = frame % 60;
        // The path runs from (40, 100) at phase 0 to (482.5, 808) at phase 59, so it stays inside
        // the 540 by 960 screen. One press therefore lasts a whole cycle, with 58 moves between
        // down and up.
        Vector2 p(40.0f + float(phase) * 7.5f, 100.0f + float(phase) * 12.0f);
        if (phase == 0)
            ScriptedInput::PointerDown(p);
        else if (phase == 59)
            ScriptedInput::PointerUp(p);
        else
            ScriptedInput::PointerMove(p);
        // The event is set before the frame runs, so that this frame is the one that handles it.
        f.engine->RunFrames(1);
        ++frame;
    }
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_UiMeshBuild(benchmark::State& state) {
    Fixture f;
    UiMesh mesh;
    size_t vertices = 0;
    for (auto _ : state) {
        // Rebuilt in every iteration, so gathering the layers and graphics is part of the measured
        // time.
        const UiScene& scene = detail::RebuildUiScene();
        // Reset per iteration, so the counter reports the vertices of one screen and not a running
        // total.
        vertices = 0;
        for (const UiLayer& layer : scene.layers()) {
            UiMeshContext ctx;
            ctx.pixelScale = layer.canvas->scaleFactor();
            for (Graphic* g : layer.graphics) {
                // One mesh serves all graphics in turn. Without the clear, vertices of earlier
                // graphics would be transformed again by the next matrix and counted twice.
                mesh.Clear();
                ctx.color = g->drawColor();
                g->PopulateMesh(mesh, ctx);
                // Fetched once per graphic, as all its vertices share the same transform.
                Matrix4x4 m = g->transform()->localToWorldMatrix();
                for (UiVertex& v : mesh.vertices) {
                    Vector3 p = m.MultiplyPoint3x4({v.position.x, v.position.y, 0});
                    v.position = {p.x, p.y};
                }
                vertices += mesh.vertices.size();
            }
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_UiMeshBuild)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
