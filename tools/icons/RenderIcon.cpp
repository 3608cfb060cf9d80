// render-icon: draws one model alone on a transparent background with the game's own renderer
// and writes the picture as PNG. The unlock card and the level progress bar show these
// pictures, so they always match the models; `make icons` renders the committed ones
// (assets/sprites/*Picture.png) under Xvfb.
//
//   render-icon --model Models/Taxi --out TaxiPicture.png [--width 512] [--height 256] [--assets DIR]
//
// The model is seen from its front right and a little above, with an orthographic camera
// framed on its bounds. The game's frames are opaque, so the model is drawn twice, over black
// and over white: where the two agree the model covers the pixel, and how far they differ
// gives its transparency (a glass pane, an edge pixel). The frames are drawn at twice the size
// and halved (smooth edges whatever anti-aliasing the driver offers), without shadows, so the
// picture does not depend on the machine that renders it.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Register.h"
#include "engine/scene/Template.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

// Builds the model, the camera framing it and the sun; false with error set when the model
// cannot be loaded or draws nothing.
Camera* BuildView(const std::string& model, float aspect, std::string& error) {
    auto t = Template::Parse(R"({"name": "Model", "model": ")" + model + R"("})", model, error);
    if (!t) return nullptr;
    GameObject* root = Instantiate(t);
    if (!root) {
        error = "cannot instantiate " + model;
        return nullptr;
    }

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    Camera* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0, 0);
    cam->orthographic = true;
    // Front right, 25° above: vehicles face +Z, so this shows the bonnet and the right side.
    const Vector3 dir = Vector3(0.62f, 0.42f, 0.66f).normalized();
    camGo->transform()->SetPosition(dir);
    camGo->transform()->LookAt(Vector3::zero());
    Transform* ct = camGo->transform();

    // The model's extent across the camera's view and along it.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    const Vector3 axes[3] = {ct->right(), ct->up(), ct->forward()};
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        auto* mf = r->gameObject()->GetComponent<MeshFilter>();
        if (!mf || !mf->mesh) continue;
        for (const Vector3& v : mf->mesh->vertices) {
            Vector3 w = r->transform()->TransformPoint(v);
            for (int i = 0; i < 3; ++i) {
                float d = Vector3::Dot(w, axes[i]);
                lo[i] = std::min(lo[i], d);
                hi[i] = std::max(hi[i], d);
            }
        }
    }
    if (lo[0] > hi[0]) {
        error = model + " draws nothing";
        return nullptr;
    }
    // The model as large as the picture allows, with a 6% margin.
    float half = std::max((hi[0] - lo[0]) / aspect, hi[1] - lo[1]) * 0.5f * 1.06f;
    cam->orthographicSize = half;
    Vector3 centre = axes[0] * ((lo[0] + hi[0]) * 0.5f) + axes[1] * ((lo[1] + hi[1]) * 0.5f);
    float depth = hi[2] - lo[2];
    ct->SetPosition(centre + axes[2] * (lo[2] - 1.0f));
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = depth + 2.0f;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({45, -30, 0});
    Light* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.0f;
    return cam;
}

// The model's colours and coverage from the frame over black and the frame over white.
std::shared_ptr<Texture> Matte(const Texture& overBlack, const Texture& overWhite) {
    const auto& b = overBlack.pixels();
    const auto& w = overWhite.pixels();
    std::vector<uint8_t> out(b.size());
    for (size_t i = 0; i + 3 < b.size(); i += 4) {
        // Over white each channel gains (1 - alpha) × 255; the largest gain is the surest.
        int gain = 0;
        for (int c = 0; c < 3; ++c)
            gain = std::max(gain, int(w[i + size_t(c)]) - int(b[i + size_t(c)]));
        float alpha = 1.0f - std::clamp(gain, 0, 255) / 255.0f;
        for (int c = 0; c < 3; ++c)
            out[i + size_t(c)] =
                uint8_t(alpha > 0.0f ? std::min(255.0f, b[i + size_t(c)] / alpha + 0.5f) : 0.0f);
        out[i + 3] = uint8_t(alpha * 255.0f + 0.5f);
    }
    return Texture::FromPixels(overBlack.width(), overBlack.height(), std::move(out));
}

// Halves the picture: each pixel the average of four, colours weighted by their alpha (so
// the transparent background leaves no dark fringe).
std::shared_ptr<Texture> Halve(const Texture& big) {
    int w = big.width() / 2, h = big.height() / 2;
    const auto& src = big.pixels();
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float rgb[3] = {0, 0, 0}, a = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const uint8_t* p =
                        &src[(size_t(2 * y + dy) * size_t(big.width()) + size_t(2 * x + dx)) * 4];
                    float pa = p[3] / 255.0f;
                    for (int c = 0; c < 3; ++c)
                        rgb[c] += p[c] * pa;
                    a += pa;
                }
            uint8_t* q = &out[(size_t(y) * size_t(w) + size_t(x)) * 4];
            for (int c = 0; c < 3; ++c)
                q[c] = uint8_t(a > 0 ? std::clamp(rgb[c] / a + 0.5f, 0.0f, 255.0f) : 0.0f);
            q[3] = uint8_t(std::clamp(a / 4.0f * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    return Texture::FromPixels(w, h, std::move(out));
}

} // namespace

int main(int argc, char** argv) {
    std::string model, out, assets = CC_SOURCE_DIR "/assets";
    int width = 512, height = 256;
    CLI::App app{"Renders a model on a transparent background into a PNG"};
    app.add_option("--model", model, "Resource path of the model (Models/Taxi)")->required();
    app.add_option("--out", out, "PNG file to write")->required();
    app.add_option("--width", width, "Width of the picture in pixels")->check(CLI::Range(32, 1024));
    app.add_option("--height", height, "Height of the picture in pixels")->check(CLI::Range(32, 1024));
    app.add_option("--assets", assets, "Folder holding resources/ and models/");
    CLI11_PARSE(app, argc, argv);

    RegisterCoreTypes();
    RegisterSceneTypes();
    RegisterRenderTypes();
    EngineConfig config;
    config.headless = false;
    config.assetRoots = {assets};
    Engine engine(config);
    RenderSettings::current().shadows = 0;
    RenderSettings::current().antiAliasing = 0;
    RenderOptions ro;
    ro.headless = false;
    ro.width = width * 2;
    ro.height = height * 2;
    ro.title = "render-icon";
    ro.hiddenWindow = true;
    if (!InstallRender(engine, ro)) {
        std::fprintf(stderr, "render-icon: cannot open a window (run it under xvfb-run)\n");
        return 2;
    }
    std::string error;
    Camera* cam = BuildView(model, float(width) / float(height), error);
    if (!cam) {
        std::fprintf(stderr, "render-icon: %s\n", error.c_str());
        return 3;
    }
    std::shared_ptr<Texture> frames[2];
    for (int k = 0; k < 2; ++k) {
        cam->backgroundColor = k == 0 ? Color(0, 0, 0, 1) : Color(1, 1, 1, 1);
        for (int i = 0; i < 2; ++i)
            engine.Step(1.0f / 60.0f);
        frames[k] = CaptureFrame();
        if (!frames[k] || frames[k]->width() != width * 2 || frames[k]->height() != height * 2) {
            std::fprintf(stderr, "render-icon: no %dx%d frame was drawn\n", width * 2, height * 2);
            return 4;
        }
    }
    auto picture = Halve(*Matte(*frames[0], *frames[1]));
    if (!picture->SavePng(out, &error)) {
        std::fprintf(stderr, "render-icon: %s\n", error.c_str());
        return 5;
    }
    engine.Shutdown();
    return 0;
}
