// cc-pictures: renders the pictures of the unlockable vehicles from their 3D models with the
// game's own renderer, so the unlock card always shows the vehicle as it is in the game.
//
//   cc-pictures <out-dir> <assets-root> <Model>...
//
// writes <out-dir>/<Model>Picture.png (512 × 256, transparent background) for each
// "Models/<Model>". Each vehicle is seen from its right side a little ahead and above, framed
// to fill the picture. The frame is drawn at twice the size and averaged down (smooth edges
// without multisampling), twice over: on black and on white, which gives every pixel its
// coverage (alpha) as well as its colour.
//
// Without a display it starts itself again under xvfb-run with Mesa's software OpenGL, as
// the window tests do.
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

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kWidth = 512, kHeight = 256, kSupersample = 2;

struct Frame {
    std::vector<uint8_t> rgba; // kWidth*kSupersample × kHeight*kSupersample, bottom row first
};

bool Draw(Engine& engine, Camera* camera, Color background, Frame& out) {
    camera->backgroundColor = background;
    // The second frame is the one read: the first may still be warming up its resources.
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    std::shared_ptr<Texture> frame = CaptureFrame();
    if (!frame || frame->width() != kWidth * kSupersample || frame->height() != kHeight * kSupersample)
        return false;
    out.rgba = frame->pixels();
    return true;
}

/// The vehicle in front of a camera and a sun; the camera, or nullptr with error set.
Camera* Stage(const std::string& model, std::string& error) {
    auto t = Template::Parse(R"({"name": "Vehicle", "model": ")" + model + R"("})", model, error);
    if (!t) return nullptr;
    GameObject* root = Instantiate(t);
    if (!root) {
        error = "cannot instantiate " + model;
        return nullptr;
    }
    Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        auto* mf = r->gameObject()->GetComponent<MeshFilter>();
        if (!mf || !mf->mesh) continue;
        for (const Vector3& v : mf->mesh->vertices) {
            Vector3 w = r->transform()->TransformPoint(v);
            lo = Vector3::Min(lo, w);
            hi = Vector3::Max(hi, w);
        }
    }
    if (lo.x > hi.x) {
        error = model + " draws nothing";
        return nullptr;
    }
    const Vector3 center = (lo + hi) * 0.5f;
    const Vector3 size = hi - lo;

    GameObject* camGo = GameObject::Create("Camera");
    Camera* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->fieldOfView = 24.0f;
    // From the right side (+x), a little ahead (+z, where the vehicles face) and above.
    const Vector3 dir = Vector3(1.0f, 0.38f, 0.55f).normalized();
    // Far enough that the bounds' larger projected side fills about 90 % of the frame.
    const float aspect = float(kWidth) / float(kHeight);
    const float halfV = std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float across = std::max(size.z, size.x) * 0.55f;
    const float up = std::max(size.y, 0.35f * std::max(size.x, size.z)) * 0.6f;
    const float distance =
        std::max(across / (halfV * aspect), up / halfV) / 0.9f + std::max(size.x, size.z) * 0.3f;
    camGo->transform()->SetPosition(center + dir * distance);
    camGo->transform()->LookAt(center);
    cam->nearClipPlane = std::max(0.05f, distance - size.magnitude());
    cam->farClipPlane = distance + size.magnitude() * 2.0f;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({48, -50, 0});
    Light* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.05f;
    return cam;
}

/// Black and white backgrounds → straight (not premultiplied) RGBA at the final size, bottom
/// row first like the frames.
std::vector<uint8_t> Combine(const Frame& black, const Frame& white) {
    const int w = kWidth * kSupersample;
    std::vector<uint8_t> out(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double premul[3] = {0, 0, 0}, alpha = 0;
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    size_t i = (size_t(y * kSupersample + sy) * w + size_t(x * kSupersample + sx)) * 4;
                    double a = 0;
                    for (int c = 0; c < 3; ++c) {
                        double b = black.rgba[i + c] / 255.0, wh = white.rgba[i + c] / 255.0;
                        a += 1.0 - std::clamp(wh - b, 0.0, 1.0);
                        premul[c] += b; // on black, the colour times its coverage
                    }
                    alpha += a / 3.0;
                }
            const double n = kSupersample * kSupersample;
            alpha /= n;
            uint8_t* p = &out[(size_t(y) * kWidth + size_t(x)) * 4];
            for (int c = 0; c < 3; ++c)
                p[c] = alpha > 1e-4
                           ? uint8_t(std::lround(std::clamp(premul[c] / n / alpha, 0.0, 1.0) * 255.0))
                           : 0;
            p[3] = uint8_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
        }
    return out;
}

int Run(const std::string& outDir, const std::string& assets, const std::vector<std::string>& models) {
    Debug::SetStderr(true);
    RegisterCoreTypes();
    RegisterSceneTypes();
    RegisterRenderTypes();
    EngineConfig config;
    config.headless = false;
    config.assetRoots = {assets};
    Engine engine(config);
    RenderOptions ro;
    ro.headless = false;
    ro.width = kWidth * kSupersample;
    ro.height = kHeight * kSupersample;
    ro.hiddenWindow = true;
    ro.title = "cc-pictures";
    if (!InstallRender(engine, ro) || RenderIsHeadless()) {
        std::fprintf(stderr, "cc-pictures: no OpenGL window (see the log above)\n");
        return 2;
    }
    RenderSettings& rs = RenderSettings::current();
    rs.fog = false;
    rs.shadows = 0;
    rs.antiAliasing = 0;
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    int failures = 0;
    for (const std::string& name : models) {
        for (GameObject* g : engine.activeScene().GetRootGameObjects())
            Object::DestroyImmediate(g);
        std::string error;
        Camera* cam = Stage("Models/" + name, error);
        Frame onBlack, onWhite;
        if (!cam || !Draw(engine, cam, Color(0, 0, 0, 1), onBlack) ||
            !Draw(engine, cam, Color(1, 1, 1, 1), onWhite)) {
            std::fprintf(stderr, "cc-pictures: %s: %s\n", name.c_str(),
                         error.empty() ? "no frame" : error.c_str());
            ++failures;
            continue;
        }
        auto picture = Texture::FromPixels(kWidth, kHeight, Combine(onBlack, onWhite));
        const std::string path = outDir + "/" + name + "Picture.png";
        if (!picture->SavePng(path, &error)) {
            std::fprintf(stderr, "cc-pictures: %s: %s\n", path.c_str(), error.c_str());
            ++failures;
        }
    }
    engine.Shutdown();
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: cc-pictures <out-dir> <assets-root> <Model>...\n");
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("CC_PICTURES_UNDER_XVFB")) {
        setenv("CC_PICTURES_UNDER_XVFB", "1", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                   const_cast<char*>("-s"), const_cast<char*>("-screen 0 1280x720x24")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        std::fprintf(stderr, "cc-pictures: no display and xvfb-run cannot be started (install xvfb)\n");
        return 2;
    }
    return Run(argv[1], argv[2], std::vector<std::string>(argv + 3, argv + argc));
}
