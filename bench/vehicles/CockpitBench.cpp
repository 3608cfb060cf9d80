// Cockpit benchmarks, headless at 60 frames per second, the car driving forward on the
// keyboard (W held) over flat ground:
//   BM_CarFrame      one engine frame with the car alone (physics steps, wheels, the car
//                    controller);
//   BM_CockpitFrame  the same frame with a cockpit beside it: the steering wheel held and
//                    dragged around its centre, the joystick, the gear with its lamps, the
//                    guide line following the car's steering, the off-screen arrow, a path
//                    bent by the wheel and the text bubble.
// The difference between the two is the dashboard and guidance logic of one frame.
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/GearIndication.h"
#include "vehicles/dashboard/Tirrel_UIJoystick.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"
#include "vehicles/guidance/CarText.h"
#include "vehicles/guidance/OffscreenIndicator.h"
#include "vehicles/guidance/PathIndicator.h"
#include "vehicles/guidance/VehicleDirectionalLine.h"

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMeshLabel.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Register.h"
#include "engine/scene/Resources.h"
#include "engine/spline/Register.h"
#include "engine/spline/SplinePath.h"
#include "engine/tween/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/Register.h"
#include "game/GameTypes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace engine;

// Measures one frame of a driving car, with or without a cockpit around it, through a single
// RunFrames that takes a flag. Fixture registers the types, starts the engine with its modules,
// loads the car from the assets and optionally calls BuildCockpit, which wires controls and
// guidance objects to that car. It then holds the W key down and runs half a second of frames
// before measuring begins. In the cockpit case RunFrames also moves a scripted pointer before each
// frame.
RectTransform* Rect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// Needs a car that already exists: the guide line and bubble become its children, the text
// component is added to it and the arrow follows its transform. Everything else is created as
// separate objects in the scene.
void BuildCockpit(CorvaneCarController* car) {
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 3, -6});
    cam->AddComponent<Camera>();
    // Kept for the off-screen arrow below, which is given this brain.
    auto* brain = cam->AddComponent<CameraBrain>();

    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();
    Transform* root = canvasGo->transform();

    // RunFrames aims its pointer at the centre of this area in screen pixels. If the position, the
    // size or the screen changes, the centre and radius used there have to change too, or the
    // pointer no longer holds the wheel.
    RectTransform* wheelArea = Rect("SteeringWheel", root, {0, -500}, {400, 400});
    wheelArea->gameObject()->AddComponent<Image>();
    wheelArea->gameObject()->AddComponent<EventTrigger>();
    auto* wheel = wheelArea->gameObject()->AddComponent<Tirrel_UISteeringWheelController>();
    // The dashboard wheel is an empty object without a mesh, so the controller has a transform to
    // work on and nothing needs to be drawn.
    wheel->SetDashboardWheel(SteeringDirection::ZAxis, GameObject::Create("WheelModel")->transform());

    RectTransform* stick = Rect("Joystick", root, {-350, -800}, {200, 200});
    stick->gameObject()->AddComponent<Image>();
    auto* joystick = stick->gameObject()->AddComponent<Tirrel_UIJoystick>();
    // The touch area itself serves as the background, and the knob is its child, so the knob's
    // position is relative to the stick's.
    joystick->backgroundSprite = stick;
    joystick->handleSprite = Rect("Knob", stick, {0, 0}, {80, 80});
    joystick->_joystick = GameObject::Create("LeverModel")->transform();

    RectTransform* gearArea = Rect("Gear", root, {350, -800}, {160, 160});
    gearArea->gameObject()->AddComponent<Image>();
    gearArea->gameObject()->AddComponent<Button>();
    auto* gear = gearArea->gameObject()->AddComponent<GearController>();
    gear->SetDashboardLever(SteeringDirection::XAxis, GameObject::Create("Shifter")->transform(), 0, 30);
    auto* lamps = GameObject::Create("Lamps")->AddComponent<GearIndication>();
    lamps->d = GameObject::Create("D");
    lamps->r = GameObject::Create("R");
    lamps->d->AddComponent<SpriteRenderer>();
    lamps->r->AddComponent<SpriteRenderer>();

    // The guide line on the car, its text bubble, the arrow to a goal behind it and a path.
    Transform* mount = GameObject::Create("LineMount", car->transform())->transform();
    // Placed below the car through the mount, so the line travels with it while driving.
    GameObject* lineGo = GameObject::Create("GuideLine", mount);
    auto* line = lineGo->AddComponent<VehicleDirectionalLine>();
    line->lr = lineGo->AddComponent<LineRenderer>();
    line->parent = mount;
    line->curveAmount = 0.05f;
    // Pointers to the four separate fields let the loop fill them by index.
    Ref<Transform>* fields[4] = {&line->p0, &line->p1, &line->p2, &line->p3};
    for (int i = 0; i < 4; ++i) {
        Transform* p = GameObject::Create("p" + std::to_string(i), lineGo->transform())->transform();
        // The points lie 0, 2, 4 and 6 units ahead on the line object's z axis, which gives a
        // straight line to start from.
        p->SetLocalPosition({0, 0, float(i) * 2.0f});
        *fields[i] = p;
    }
    // The bubble and its label are in place before the text is set through the component that
    // refers to them.
    Transform* bubble = GameObject::Create("Bubble", car->transform())->transform();
    GameObject::Create("Label", bubble)->AddComponent<TextMeshLabel>();
    auto* text = car->gameObject()->AddComponent<CarText>();
    text->carText = bubble;
    text->ToggleCarText("Reach the service station");

    auto* arrowIndicator = GameObject::Create("Indicator")->AddComponent<OffscreenIndicator>();
    arrowIndicator->indicatorUI = Rect("Arrow", root, {0, 0}, {60, 60});
    arrowIndicator->brain = brain;
    arrowIndicator->SetPlayer(car->transform());
    Transform* goal = GameObject::Create("Goal")->transform();
    // 40 units to the side and 60 behind the start. The car drives toward positive z, so the goal
    // stays behind it for the whole run and only gets further away.
    goal->SetPosition({40, 0, -60});
    arrowIndicator->SetTarget(goal);

    auto* spline = GameObject::Create("Path")->AddComponent<SplinePath>();
    spline->space = SplineSpace::Local;
    // Four points 5 units apart on a straight line from z = 0 to 15, in the path object's own
    // space.
    spline->SetPoints(
        {SplinePoint({0, 0, 0}), SplinePoint({0, 0, 5}), SplinePoint({0, 0, 10}), SplinePoint({0, 0, 15})},
        SplineSpace::Local);
    auto* path = GameObject::Create("PathIndicator")->AddComponent<PathIndicator>();
    path->spline = spline;
    // Despite its name this field receives the steering wheel, so it is the circling pointer that
    // bends the path, not the joystick on the screen.
    path->joystick = wheel;
}

struct Fixture {
    // The order matters: types are registered before the car is loaded, the asset root is set
    // before Resources::Load looks for the car, and the car exists before the cockpit is attached
    // to it.
    explicit Fixture(bool cockpit) {
        Debug::SetStderr(false);
        RegisterCoreTypes();
        RegisterSceneTypes();
        RegisterUiTypes();
        RegisterPhysicsTypes();
        RegisterAudioTypes();
        RegisterRenderTypes();
        RegisterTweenTypes();
        RegisterVirtualCameraTypes();
        RegisterSplineTypes();
        RegisterInputTypes();
        RegisterGameTypes();
        EngineConfig config;
        config.headless = true;
        // The same 1/60 s as the frame rate the pointer movement is based on, so 60 frames are one
        // second of game time.
        config.headlessStep = 1.0f / 60.0f;
        // CC_SOURCE_DIR comes from the build, so the assets are found whatever folder the
        // benchmark is started from.
        config.assetRoots = {std::string(CC_SOURCE_DIR) + "/assets"};
        engine = std::make_unique<Engine>(config);
        Screen::SetSize(540, 960);
        InstallInput(*engine, InputBackend::Scripted);
        InstallUi(*engine);
        InstallPhysics(*engine);
        // The null backend lets the audio part of the game run without a sound device.
        InstallAudio(*engine, AudioBackend::Null);
        InstallTweens(*engine);
        InstallVirtualCameras(*engine);

        auto* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        // One unit thick and centred at y = -0.5, so the top surface lies at y = 0. It reaches
        // 2,000 units in every direction from the start.
        ground->AddComponent<BoxCollider>()->size = {4000, 1, 4000};
        auto tmpl = Resources::Load("Vehicles/Car");
        GameObject* carGo = Instantiate(tmpl);
        // Slightly above the ground, so the car does not begin inside the collider; it settles
        // during the frames run below.
        carGo->transform()->SetPosition({0, 0.1f, 0});
        car = carGo->GetComponent<CorvaneCarController>();
        // Steers the input away from the touch controls, so that the W key pressed below drives
        // the car.
        car->useTouchControls = false;
        if (cockpit) BuildCockpit(car);
        // Pressed once and not released anywhere in this benchmark, so the car keeps accelerating
        // input through the warm-up and the measured frames.
        ScriptedInput::PressKey(KeyCode::W);
        // Half a second of game time, in which the car settles and starts to move before anything
        // is measured.
        engine->RunFrames(30);
    }
    ~Fixture() {
        // The objects, the car among them, go with the engine while stderr is still silent.
        engine.reset();
        Debug::SetStderr(true);
    }
    std::unique_ptr<Engine> engine;
    // Points to a component of an object in the engine's scene, so it is valid only as long as the
    // engine lives.
    CorvaneCarController* car = nullptr;
};

void RunFrames(benchmark::State& state, bool cockpit) {
    Fixture f(cockpit);
    int frame = 0;
    for (auto _ : state) {
        if (cockpit) {
            // The finger holds the wheel and circles around its centre (270, 230) once a second.
            int phase = frame % 60;
            // Six degrees per frame make a full circle in 60 frames. Phase 0 gives (270, 300),
            // phase 15 is 90 degrees and gives (340, 230), so the pointer keeps a constant
            // distance of 70 from the centre.
            float b = float(phase) * 6.0f * 3.14159265f / 180.0f;
            Vector2 p(270.0f + 70.0f * std::sin(b), 230.0f + 70.0f * std::cos(b));
            // Pressed only on the first frame and never released, so the wheel stays held across
            // full turns. A new call has a new Fixture and a frame counter back at 0, so it
            // presses again.
            if (frame == 0)
                ScriptedInput::PointerDown(p);
            else
                ScriptedInput::PointerMove(p);
        }
        f.engine->RunFrames(1);
        ++frame;
    }
    // Shows that the car drove during the run.
    state.counters["car_z_m"] = double(f.car->transform()->position().z);
}

// The baseline: no cockpit and no pointer events, so its time can be subtracted from that of
// BM_CockpitFrame.
void BM_CarFrame(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_CarFrame)->Unit(benchmark::kMicrosecond);

void BM_CockpitFrame(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_CockpitFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
