// Component and record types for the scene tests: one field of every kind, methods of every
// argument kind, and a lifecycle recorder; plus a fixture with its own asset root.
#pragma once

#include "engine/core/EventList.h"
#include "engine/core/Layers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Template.h"
#include "tests/support/EngineTest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

using namespace engine;

enum class Mode { Steering, Joystick };

struct Tuning {
    float gain = 1.0f;
    int steps = 2;
    std::vector<int> table;
};

struct Wheel {
    std::string name;
    Vector3 offset;
    Tuning tuning;
};

/// A stand-in asset type with a loader that knows paths under "Icons/".
struct Icon {
    std::string path;
};

/// Lifecycle and method calls, in order ("Awake:Name", "SetCount:Name:7", ...).
std::vector<std::string>& Events();

class Probe : public MonoBehaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string label;
    Mode mode = Mode::Steering;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion rot;
    Color tint = Color::white();
    Rect area;
    LayerMask mask;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Probe> peer;
    std::shared_ptr<const Template> spawn;
    std::shared_ptr<Icon> icon;
    std::vector<float> weights;
    std::vector<Ref<GameObject>> items;
    std::vector<Wheel> wheels;
    Tuning tuning;
    EventList onFire;

    void Ping();
    void SetFlag(bool v);
    void SetCount(int v);
    void SetSpeed(float v);
    void SetLabel(std::string v);
    void SetTarget(GameObject* go);

    /// Whether `target` was already set when Awake ran.
    bool targetAtAwake = false;
    /// Called at the end of every Probe's Awake (cleared with Events() by the fixture).
    static inline std::function<void(Probe*)> awakeHook;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class Marker : public MonoBehaviour {
public:
    int value = 0;
};

/// Not registered: cloning leaves it out.
class Unregistered : public MonoBehaviour {};

void RegisterTestTypes();

/// Headless engine with core, scene and test types, and a temporary asset root.
class SceneTest : public testsupport::EngineTest {
protected:
    void Configure(EngineConfig& config) override;
    void RegisterTypes() override;

    /// Writes <root>/resources/<path>.json.
    void WriteResource(const std::string& path, const std::string& json);
    /// Writes <root>/scenes/<name>.
    void WriteScene(const std::string& name, const std::string& json);

    std::unique_ptr<testsupport::TempDir> assets = std::make_unique<testsupport::TempDir>();
};

} // namespace scenetest
