#include "app/Tool.h"

#include "app/AppOptions.h"
#include "app/GameModules.h"
#include "world/behaviours/ColliderSetter.h"
#include "world/behaviours/GetNamesOfObjects.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace cockpit {

namespace {

using namespace engine;
using Json = nlohmann::ordered_json;

/// Parses JSON text; false with error set when it is malformed.
bool ParseJsonText(const std::string& text, Json& out, std::string& error) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::exception& e) {
        error = e.what();
        return false;
    }
}

/// What a tool run changed, to be written back.
struct Changes {
    /// Objects whose name or local pose changed.
    std::set<GameObject*> objects;
    /// Components whose named fields changed.
    std::map<Component*, std::set<std::string>> fields;
};

struct ToolInfo {
    std::string type, method;
    std::function<void(GameObject& root, Changes& changes)> run;
};

const std::vector<ToolInfo>& Tools() {
    static const std::vector<ToolInfo> tools = {
        {"ColliderSetter", "SetCollider",
         [](GameObject& root, Changes& ch) {
             for (ColliderSetter* s : root.GetComponentsInChildren<ColliderSetter>(true)) {
                 s->SetCollider();
                 for (auto& box : s->boxColliders)
                     if (box) {
                         ch.objects.insert(box->gameObject());
                         ch.fields[box.get()].insert({"size", "center"});
                     }
             }
         }},
        {"GetNamesOfObjects", "GetData",
         [](GameObject& root, Changes& ch) {
             for (GetNamesOfObjects* g : root.GetComponentsInChildren<GetNamesOfObjects>(true)) {
                 g->GetData();
                 ch.fields[g].insert("data");
             }
         }},
        {"GetNamesOfObjects", "SetData",
         [](GameObject& root, Changes& ch) {
             for (GetNamesOfObjects* g : root.GetComponentsInChildren<GetNamesOfObjects>(true)) {
                 g->SetData();
                 if (g->env)
                     for (int i = 0; i < g->env->childCount(); ++i)
                         ch.objects.insert(g->env->GetChild(i)->gameObject());
             }
         }},
        {"GetNamesOfObjects", "SetName",
         [](GameObject& root, Changes& ch) {
             for (GetNamesOfObjects* g : root.GetComponentsInChildren<GetNamesOfObjects>(true)) {
                 g->SetName();
                 if (g->env)
                     for (int i = 0; i < g->env->childCount(); ++i)
                         ch.objects.insert(g->env->GetChild(i)->gameObject());
             }
         }},
    };
    return tools;
}

const ToolInfo* FindTool(const std::string& name) {
    std::string type = name, method;
    if (size_t dot = name.find('.'); dot != std::string::npos) {
        type = name.substr(0, dot);
        method = name.substr(dot + 1);
    }
    for (const ToolInfo& t : Tools())
        if (t.type == type && (method.empty() || t.method == method)) return &t;
    return nullptr;
}

std::string ToolList() {
    std::string out;
    for (const ToolInfo& t : Tools())
        out += (out.empty() ? "" : ", ") + t.type + "." + t.method;
    return out;
}

/// Pairs the file's object entries with the live objects made from them: children in file
/// order are the live children of the same name in creation order (a model's or nested
/// template's own objects are not in the file and pair with nothing).
void Pair(Json& entry, GameObject& live, std::map<GameObject*, Json*>& out) {
    out[&live] = &entry;
    if (!entry.contains("children") || !entry["children"].is_array()) return;
    std::map<std::string, int> seen;
    Transform* t = live.transform();
    for (Json& child : entry["children"]) {
        std::string name = child.value("name", std::string("GameObject"));
        int skip = seen[name]++;
        for (int i = 0; i < t->childCount(); ++i) {
            GameObject* c = t->GetChild(i)->gameObject();
            if (c->name() != name) continue;
            if (skip-- > 0) continue;
            Pair(child, *c, out);
            break;
        }
    }
}

Json Vec(Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

std::string TypeName(const Component* c) {
    const TypeInfo* info = TypeRegistry::Instance().Of(*c);
    return info ? info->name : std::string();
}

/// The serialised fields of one live component, as the template writer writes them.
Json FieldsOf(Component* component) {
    Json captured;
    std::string error;
    if (!ParseJsonText(ObjectToJson(*component->gameObject()), captured, error)) return Json::object();
    const std::string type = TypeName(component);
    int index = 0;
    for (const auto& c : component->gameObject()->components()) {
        if (c.get() == component) break;
        if (typeid(*c) == typeid(*component)) ++index;
    }
    for (const Json& comp : captured.value("components", Json::array()))
        if (comp.value("type", std::string()) == type && index-- == 0)
            return comp.value("fields", Json::object());
    return Json::object();
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tool.tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

} // namespace

int RunTool(const AppOptions& o) {
    if (o.tool.size() != 2) {
        std::fprintf(stderr, "cockpit-city: --tool takes a tool name and a template path\n");
        return 2;
    }
    const ToolInfo* tool = FindTool(o.tool[0]);
    if (!tool) {
        std::fprintf(stderr, "cockpit-city: --tool: no tool \"%s\" (tools: %s)\n", o.tool[0].c_str(),
                     ToolList().c_str());
        return 2;
    }
    const std::string& templatePath = o.tool[1];
    const std::string root = o.assets.empty() ? std::string(CC_SOURCE_ASSETS_FOR_TOOLS) : o.assets;
    const std::string file = root + "/resources/" + templatePath + ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cockpit-city: --tool: no template %s (%s)\n", templatePath.c_str(),
                     file.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json doc;
    std::string error;
    if (!ParseJsonText(text.str(), doc, error) || !doc.is_object()) {
        std::fprintf(stderr, "cockpit-city: --tool: %s: %s\n", file.c_str(),
                     error.empty() ? "not a template object" : error.c_str());
        return 2;
    }

    Debug::SetMinimumLevel(LogType::Warning);
    RegisterAllTypes();
    EngineConfig config;
    config.headless = true;
    config.assetRoots = {root, CC_BUILD_ASSETS_FOR_TOOLS};
    Engine engine(config);
    ModuleOptions modules;
    modules.headless = true;
    modules.audio = false;
    InstallModules(engine, modules);

    auto tmpl = Template::Parse(text.str(), file, error);
    if (!tmpl) {
        std::fprintf(stderr, "cockpit-city: --tool: %s\n", error.c_str());
        return 2;
    }
    // Under an inactive holder nothing wakes: the tool sees the template as authored.
    GameObject* holder = GameObject::Create("ToolHolder");
    holder->SetActive(false);
    GameObject* live = Instantiate(tmpl, holder->transform());
    if (!live) {
        std::fprintf(stderr, "cockpit-city: --tool: cannot instantiate %s\n", file.c_str());
        return 2;
    }
    Changes changes;
    tool->run(*live, changes);

    std::map<GameObject*, Json*> entries;
    Pair(doc, *live, entries);
    int written = 0, unplaced = 0;
    for (GameObject* go : changes.objects) {
        auto it = entries.find(go);
        if (it == entries.end()) {
            ++unplaced;
            continue;
        }
        Json& e = *it->second;
        e["name"] = go->name();
        Json& tr = e["transform"];
        if (!tr.is_object()) tr = Json::object();
        Transform* t = go->transform();
        tr["position"] = Vec(t->localPosition());
        tr["rotation"] = Vec(t->localEulerAngles());
        tr["scale"] = Vec(t->localScale());
        ++written;
    }
    for (auto& [component, names] : changes.fields) {
        auto it = entries.find(component->gameObject());
        if (it == entries.end()) {
            ++unplaced;
            continue;
        }
        Json fields = FieldsOf(component);
        const std::string type = TypeName(component);
        for (Json& comp : (*it->second)["components"]) {
            if (comp.value("type", std::string()) != type) continue;
            for (const std::string& n : names)
                if (fields.contains(n)) comp["fields"][n] = fields[n];
            break;
        }
        ++written;
    }
    if (unplaced > 0)
        std::fprintf(stderr,
                     "cockpit-city: --tool: %d changed objects belong to nested templates or models and "
                     "were not written (run the tool on that template)\n",
                     unplaced);
    if (written == 0) {
        std::printf("%s.%s on %s: nothing to write (no %s with anything to change)\n", tool->type.c_str(),
                    tool->method.c_str(), templatePath.c_str(), tool->type.c_str());
        engine.Shutdown();
        return 0;
    }
    if (!WriteFile(file, doc.dump(4) + "\n")) {
        std::fprintf(stderr, "cockpit-city: --tool: cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("%s.%s on %s: %d objects and components written\n", tool->type.c_str(), tool->method.c_str(),
                templatePath.c_str(), written);
    engine.Shutdown();
    return 0;
}

} // namespace cockpit
