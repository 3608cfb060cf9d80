/*
 * Provides the scenes for the render check and judges a rendered frame by the colours at chosen
 * pixels. CheckFrame takes names and colours from Boxes(), finds those objects in the live scene,
 * projects points on them through the main camera and has IsColour classify the pixels there. The
 * scene must therefore be loaded, and the camera and screen size unchanged since the frame was
 * drawn. BuildShadowScene stands apart: it builds its few objects in code and has none of the
 * boxes that CheckFrame looks for.
 */
#include "tests/engine/render/RenderCheckScene.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"

#include <cmath>
#include <cstdio>

namespace rendercheck {

using namespace engine;

const std::vector<Box>& Boxes() {
    static const std::vector<Box> boxes = {
        {"RedBox", "red", {-2.5f, 0.5f, 4.0f}},
        {"GreenBox", "green", {2.5f, 0.5f, 4.0f}},
        {"BlueBox", "blue", {-2.5f, 0.5f, 9.0f}},
        {"YellowBox", "yellow", {2.5f, 0.5f, 9.0f}},
    };
    return boxes;
}

// Compares channels mostly by ratio, so a surface keeps its colour name under stronger or weaker
// light, while the fixed minimum rejects pixels too dark to tell. For example (0.6, 0.2, 0.1) is
// red, since both other channels are below 0.4 * 0.6 = 0.24. A name not listed here gives false
// for any pixel.
bool IsColour(Color c, const std::string& colour) {
    float r = c.r, g = c.g, b = c.b;
    if (colour == "red") return r > 0.25f && g < 0.4f * r && b < 0.4f * r;
    if (colour == "green") return g > 0.25f && r < 0.45f * g && b < 0.45f * g;
    if (colour == "blue") return b > 0.25f && r < 0.35f * b && g < 0.45f * b;
    // Yellow needs red and green close together: (0.8, 0.7, 0.2) passes, as 0.2 is below 0.28 and
    // the difference of 0.1 is below 0.28.
    if (colour == "yellow")
        return r > 0.3f && g > 0.3f && b < 0.4f * std::min(r, g) && std::abs(r - g) < 0.35f * r;
    return false;
}

void BuildShadowScene(bool casterCastsShadows) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 10, 0});
    camGo->transform()->SetEulerAngles({90, 0, 0});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    GameObject* sun = GameObject::Create("Sun");
    // Tilted and not overhead, since the camera looks straight down and the cube would hide a
    // shadow right beneath it. At 60° the cube's centre, 1.5 above the plane, throws its shadow
    // 1.5 / tan 60°, about 0.87, to the side.
    sun->transform()->SetEulerAngles({60, 0, 0});
    Light* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    GameObject* ground = CreatePrimitive(PrimitiveType::Plane, "Ground");
    ground->GetComponent<MeshRenderer>()->material.color = {0.6f, 0.6f, 0.6f, 1};
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube, "Caster");
    cube->transform()->SetPosition({0, 1.5f, 0});
    auto* mr = cube->GetComponent<MeshRenderer>();
    mr->material.color = {0.9f, 0.1f, 0.1f, 1};
    mr->shadowCastingMode = casterCastsShadows ? ShadowCastingMode::On : ShadowCastingMode::Off;
}

bool LoadScene(std::string& error) {
    for (const SceneBuildEntry& e : SceneManager::buildScenes())
        if (e.name == "RenderCheck") {
            // The name is looked up in the build list first, which lets a scene that is not listed
            // be told apart from one that fails to load.
            if (!SceneManager::LoadSceneNow(e.buildIndex)) {
                error = "the RenderCheck scene failed to load (see the log)";
                return false;
            }
            return true;
        }
    error = "RenderCheck is not in scenes/build.json";
    return false;
}

// Returns one message per mismatch, and an empty list when the frame passes. Only a wrong frame
// size or a missing camera ends the check early, because no probe could be placed then.
std::vector<std::string> CheckFrame(const Texture& frame) {
    std::vector<std::string> failures;
    char buf[256];
    if (frame.width() != Screen::width() || frame.height() != Screen::height()) {
        std::snprintf(buf, sizeof buf, "frame is %dx%d, the screen %dx%d", frame.width(), frame.height(),
                      Screen::width(), Screen::height());
        failures.push_back(buf);
        return failures;
    }
    Camera* cam = Camera::main();
    if (!cam) return {"no main camera in the scene"};
    // Screen pixels from the bottom left, as the texture stores them.
    auto at = [&](Vector3 s) { return frame.GetPixel(int(std::floor(s.x)), int(std::floor(s.y))); };
    auto describe = [](Color c) {
        char t[64];
        std::snprintf(t, sizeof t, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
        return std::string(t);
    };
    // Probes sit 3 pixels to either side of a projected edge, which tolerates rounding and blended
    // edge pixels but catches an edge that is displaced further.
    const float margin = 3.0f;
    for (const Box& box : Boxes()) {
        GameObject* go = GameObject::Find(box.name);
        if (!go) {
            failures.push_back(std::string(box.name) + " is not in the scene");
            continue;
        }
        Vector3 c = go->transform()->position();
        // The centre, and the middle of the front face's bottom edge (ground below it) and of
        // its outer side edge (sky or ground beyond it).
        Vector3 centre = cam->WorldToScreenPoint(c);
        Vector3 bottom = cam->WorldToScreenPoint(c + Vector3(0, -0.5f, -0.5f));
        // The outer side is the one away from x = 0. For a box at x = -2.5 the edge is at -3, and
        // out is -3 pixels, so subtracting it moves right into the box and adding it moves left
        // off it.
        float outer = c.x < 0 ? -0.5f : 0.5f;
        Vector3 side = cam->WorldToScreenPoint(c + Vector3(outer, 0, -0.5f));
        float out = c.x < 0 ? -margin : margin;
        struct Probe {
            const char* what;
            Vector3 point;
            bool inside;
        } probes[] = {
            {"centre", centre, true},
            {"above the bottom edge", bottom + Vector3(0, margin, 0), true},
            {"below the bottom edge", bottom - Vector3(0, margin, 0), false},
            {"inside the outer edge", side - Vector3(out, 0, 0), true},
            {"beyond the outer edge", side + Vector3(out, 0, 0), false},
        };
        for (const Probe& p : probes) {
            Color px = at(p.point);
            // Fails in both directions: an inside probe must show the box's colour, an outside
            // probe anything but that colour. The loop goes on, so one run reports all the bad
            // probes.
            if (IsColour(px, box.colour) != p.inside) {
                std::snprintf(buf, sizeof buf, "%s %s at pixel (%.1f, %.1f): %s %s %s", box.name, p.what,
                              p.point.x, p.point.y, describe(px).c_str(), p.inside ? "is not" : "is",
                              box.colour);
                failures.push_back(buf);
            }
        }
    }
    // The car template: the middle of its body's front face (nested, scaled and turned
    // transforms) shows the body's red.
    if (GameObject* car = GameObject::Find("Car")) {
        Transform* body = car->transform()->Find("Body");
        if (!body) {
            failures.push_back("the car has no Body");
        } else {
            // The point is in the body's local space, where 0.5 along z is the face of a unit
            // cube; TransformPoint then applies the scale and rotation of the body and its
            // parents.
            Vector3 front = cam->WorldToScreenPoint(body->TransformPoint({0, 0, 0.5f}));
            Color px = at(front);
            if (!IsColour(px, "red")) {
                std::snprintf(buf, sizeof buf, "the car's front at pixel (%.1f, %.1f) is %s, not red",
                              front.x, front.y, describe(px).c_str());
                failures.push_back(buf);
            }
        }
    } else {
        failures.push_back("Car is not in the scene");
    }
    return failures;
}

} // namespace rendercheck
