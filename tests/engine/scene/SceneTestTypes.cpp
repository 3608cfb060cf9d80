/*
 * Records what probes do, in call order, in one list shared by the whole process, and sets up an
 * engine that loads scenes and templates from a temporary directory. Probe callbacks and setters
 * append to the list, which tests clear and compare. The registration code gives the registry the
 * names under which JSON files reach fields and methods. The fixture passes its temporary root to
 * the engine and empties the list and the hook whenever it registers types, so no test sees
 * entries of an earlier one. Tests must write a file before they load it.
 */
#include "tests/engine/scene/SceneTestTypes.h"

#include "engine/core/FileUtil.h"
#include "engine/core/Register.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/Register.h"
#include "engine/scene/Resources.h"

#include <filesystem>
#include <fstream>

namespace scenetest {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

void Probe::Ping() {
    Events().push_back("Ping:" + name());
}
void Probe::SetFlag(bool v) {
    flag = v;
    Events().push_back("SetFlag:" + name() + ":" + (v ? "true" : "false"));
}
void Probe::SetCount(int v) {
    count = v;
    Events().push_back("SetCount:" + name() + ":" + std::to_string(v));
}
// The entry leaves the value out, so tests read speed itself to check the argument.
void Probe::SetSpeed(float v) {
    speed = v;
    Events().push_back("SetSpeed:" + name());
}
void Probe::SetLabel(std::string v) {
    label = v;
    Events().push_back("SetLabel:" + name() + ":" + v);
}
void Probe::SetTarget(GameObject* go) {
    target = go;
    Events().push_back("SetTarget:" + name() + ":" + (go ? go->name() : "null"));
}

// The target is sampled before anything else can change it. The event is recorded before the hook
// runs, so whatever the hook records comes after this probe's own "Awake:" entry.
void Probe::Awake() {
    targetAtAwake = bool(target);
    Events().push_back("Awake:" + name());
    if (awakeHook) awakeHook(this);
}
void Probe::OnEnable() {
    Events().push_back("OnEnable:" + name());
}
void Probe::Start() {
    Events().push_back("Start:" + name());
}
void Probe::OnDisable() {
    Events().push_back("OnDisable:" + name());
}
void Probe::OnDestroy() {
    Events().push_back("OnDestroy:" + name());
}

// Types are registered from the inside out: Mode and Tuning first, then Wheel, which holds a
// Tuning, then Probe, which uses them all. A new Probe field must be added here as well before
// files can set it.
void RegisterTestTypes() {
    auto& r = TypeRegistry::Instance();
    r.Enum<Mode>("Mode", {{"Steering", Mode::Steering}, {"Joystick", Mode::Joystick}});
    r.Record<Tuning>("Tuning")
        .Field("gain", &Tuning::gain)
        .Field("steps", &Tuning::steps)
        .Field("table", &Tuning::table);
    r.Record<Wheel>("Wheel")
        .Field("name", &Wheel::name)
        .Field("offset", &Wheel::offset)
        .Field("tuning", &Wheel::tuning);
    r.Component<Probe, MonoBehaviour>("Probe")
        .Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("precise", &Probe::precise)
        .Field("label", &Probe::label)
        .Field("mode", &Probe::mode)
        .Field("v2", &Probe::v2)
        .Field("v3", &Probe::v3)
        .Field("v4", &Probe::v4)
        .Field("rot", &Probe::rot)
        .Field("tint", &Probe::tint)
        .Field("area", &Probe::area)
        .Field("mask", &Probe::mask)
        .Field("target", &Probe::target)
        .Field("anchor", &Probe::anchor)
        .Field("peer", &Probe::peer)
        .Field("spawn", &Probe::spawn)
        .Field("icon", &Probe::icon)
        .Field("weights", &Probe::weights)
        .Field("items", &Probe::items)
        .Field("wheels", &Probe::wheels)
        .Field("tuning", &Probe::tuning)
        .Field("onFire", &Probe::onFire)
        .Method("Ping", &Probe::Ping)
        .Method("SetFlag", &Probe::SetFlag)
        .Method("SetCount", &Probe::SetCount)
        .Method("SetSpeed", &Probe::SetSpeed)
        .Method("SetLabel", &Probe::SetLabel)
        .Method("SetTarget", &Probe::SetTarget);
    r.Component<Marker, MonoBehaviour>("Marker").Field("value", &Marker::value);
    Resources::RegisterLoader<Icon>([](const std::string& path, std::string& error) -> std::shared_ptr<Icon> {
        // Searching from position 0 makes this a prefix test: "Icons/Star" gives 0 and is
        // accepted, while "Props/Cone" is refused with an error text and a null result.
        if (path.rfind("Icons/", 0) != 0) {
            error = "no such icon";
            return nullptr;
        }
        return std::make_shared<Icon>(Icon{path});
    });
}

void SceneTest::Configure(EngineConfig& config) {
    config.assetRoots = {assets->path()};
}

void SceneTest::RegisterTypes() {
    RegisterCoreTypes();
    RegisterSceneTypes();
    RegisterPhysicsTypes(); // content checks of physical quantities
    RegisterTestTypes();
    // The list and the hook are static and outlive a single test, so they are reset here for each
    // one.
    Events().clear();
    Probe::awakeHook = nullptr;
}

// Missing parent directories are created, and an existing file is replaced. The stream is a
// temporary, so the file is closed before the function returns and can be loaded at once.
static void WriteFile(const std::string& file, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The extension is added here: "Rigs/Rig" becomes resources/Rigs/Rig.json, and tests load it by
// the same short path.
void SceneTest::WriteResource(const std::string& path, const std::string& json) {
    WriteFile(assets->path() + "/resources/" + path + ".json", json);
}

// Unlike resource paths, the name already carries its extension, as in "Play.json".
void SceneTest::WriteScene(const std::string& name, const std::string& json) {
    WriteFile(assets->path() + "/scenes/" + name, json);
}

} // namespace scenetest
