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
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace cockpit {

namespace {

using namespace engine;
using Json = nlohmann::ordered_json;
using Pointer = Json::json_pointer;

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

bool ReadText(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

/// What a tool run changed, to be written back.
struct Changes {
    /// Objects whose name or local pose may have changed.
    std::set<GameObject*> objects;
    /// Components whose named fields may have changed.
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

Json Vec(Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

std::string TypeName(const Component* c) {
    const TypeInfo* info = TypeRegistry::Instance().Of(*c);
    return info ? info->name : std::string();
}

/// "Level/Env/House": the object's place under the tool's root, for messages.
std::string Describe(const GameObject* go, const GameObject* root) {
    std::string out = go->name();
    for (Transform* t = go->transform()->parent(); t && go != root; t = t->parent()) {
        out = t->gameObject()->name() + "/" + out;
        if (t->gameObject() == root) break;
    }
    return "\"" + out + "\"";
}

// ---- the files ----

/// One template file the run reads and may write.
struct Document {
    std::string resource; ///< "Levels/Level_8"
    std::string file;     ///< its path on disk
    std::string text;     ///< as read
    Json doc;
    bool changed = false;
    /// Overrides added by this run, per instance entry: renames go last (deepest first) so that
    /// every other override's path still names the objects as they were before the run.
    struct Added {
        Pointer instance;
        std::string path;
        Json value;
        bool renames;
    };
    std::deque<Added> added; // a deque: the override being filled stays put while others are added
};

/// Where a live object's changes are written: its own entry in a file, or, for an object of a
/// nested template's copy, an override on the instance entry that made the copy.
struct Place {
    Document* document = nullptr;
    /// The object's entry, or the instance's entry when `copied`.
    Pointer entry;
    bool copied = false;
    /// copied: the child path from the instance's root, by the names before the run.
    std::string path;
    /// copied: false when some step of the path has an earlier sibling of the same name (a path
    /// finds the first one), so no override can address the object.
    bool addressable = true;
    /// copied: the live root of the instance.
    GameObject* instanceRoot = nullptr;
    /// copied: how many of the instance root's trailing children its entry added.
    int added = 0;
};

using Places = std::map<const GameObject*, Place>;

/// True when a path step by this object's name finds it.
bool FirstOfItsName(const Transform* t) {
    const std::string& name = t->gameObject()->name();
    if (name.empty() || name.find('/') != std::string::npos) return false;
    const Transform* parent = t->parent();
    if (!parent) return true;
    for (Transform* sibling : parent->children()) {
        if (sibling == t) return true;
        if (sibling->gameObject()->name() == name) return false;
    }
    return true;
}

void MapCopied(Document& d, const Pointer& instance, GameObject& root, int added, GameObject& live,
               const std::string& parentPath, bool addressable, Places& out) {
    std::string path = parentPath.empty() ? live.name() : parentPath + "/" + live.name();
    addressable = addressable && FirstOfItsName(live.transform());
    Place p;
    p.document = &d;
    p.entry = instance;
    p.copied = true;
    p.path = path;
    p.addressable = addressable;
    p.instanceRoot = &root;
    p.added = added;
    out[&live] = p;
    for (Transform* child : live.transform()->children())
        MapCopied(d, instance, root, added, *child->gameObject(), path, addressable, out);
}

/// Pairs a file entry with the live object made from it. The entry's own children are the
/// live object's last children, in order (`trailing` more after them came from an outer
/// file); the ones before them came from its template or model. A template's objects are
/// reached through overrides on the instance; a model's are left without a place.
void MapEntry(Document& d, const Pointer& at, GameObject& live, int trailing, Places& out) {
    const Json& entry = d.doc[at];
    Place p;
    p.document = &d;
    p.entry = at;
    out[&live] = p;
    const bool hasChildren = entry.contains("children") && entry["children"].is_array();
    const int own = hasChildren ? int(entry["children"].size()) : 0;
    Transform* t = live.transform();
    const int foreign = t->childCount() - trailing - own;
    if (foreign < 0) return; // not the object this entry made; leave it unplaced
    if (entry.contains("template"))
        for (int i = 0; i < foreign; ++i)
            MapCopied(d, at, live, own + trailing, *t->GetChild(i)->gameObject(), "", true, out);
    for (int k = 0; k < own; ++k)
        MapEntry(d, at / "children" / size_t(k), *t->GetChild(foreign + k)->gameObject(), 0, out);
}

// ---- before and after ----

/// The serialised state of a live tree: each object's captured entry, by object.
struct Snapshot {
    Json tree;
    std::map<const GameObject*, const Json*> at;
    struct Pose {
        std::string name;
        Vector3 position, scale;
        Quaternion rotation;
    };
    std::map<const GameObject*, Pose> poses;
};

void Index(Snapshot& s, const Json& entry, const GameObject& live) {
    s.at[&live] = &entry;
    const Transform* t = live.transform();
    s.poses[&live] = {live.name(), t->localPosition(), t->localScale(), t->localRotation()};
    if (!entry.contains("children")) return;
    const Json& kids = entry["children"];
    if (int(kids.size()) != t->childCount()) return;
    for (int i = 0; i < t->childCount(); ++i)
        Index(s, kids[size_t(i)], *t->GetChild(i)->gameObject());
}

std::unique_ptr<Snapshot> Take(const GameObject& root) {
    auto s = std::make_unique<Snapshot>();
    std::string error;
    if (!ParseJsonText(ObjectToJson(root), s->tree, error)) s->tree = Json::object();
    Index(*s, s->tree, root);
    return s;
}

/// Position of a component among its object's components of exactly its type.
int SameTypeIndex(const Component* component) {
    int index = 0;
    for (const auto& c : component->gameObject()->components()) {
        if (c.get() == component) break;
        if (typeid(*c) == typeid(*component)) ++index;
    }
    return index;
}

/// Position of a component among its object's components that are (or derive from) its
/// registered type: the `index` an override or reference uses.
int OverrideIndex(const Component* component) {
    auto& registry = TypeRegistry::Instance();
    const TypeInfo* info = registry.Of(*component);
    int index = 0;
    for (const auto& c : component->gameObject()->components()) {
        if (c.get() == component) break;
        const TypeInfo* other = registry.Of(*c);
        if (info && other && other->IsA(*info)) ++index;
    }
    return index;
}

/// The captured fields of one component in a snapshot.
Json FieldsIn(const Snapshot& s, const Component* component) {
    auto it = s.at.find(component->gameObject());
    if (it == s.at.end()) return Json::object();
    const std::string type = TypeName(component);
    int index = SameTypeIndex(component);
    for (const Json& comp : it->second->value("components", Json::array()))
        if (comp.value("type", std::string()) == type && index-- == 0)
            return comp.value("fields", Json::object());
    return Json::object();
}

/// Numbers equal to a float's precision (a pose written as Euler angles and read back lands
/// within a few units in the last place); everything else exactly.
bool Same(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
        return std::fabs(x - y) <= 1e-4 * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !Same(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

// ---- writing ----

/// The override of this run for an object (and one of its components) of an instance's copy.
Json& OverrideFor(Document& d, const Pointer& instance, const std::string& path, const std::string& component,
                  int index) {
    for (Document::Added& a : d.added)
        if (a.instance == instance && a.path == path &&
            a.value.value("component", std::string()) == component && a.value.value("index", 0) == index)
            return a.value;
    Json value = Json::object();
    if (!path.empty()) value["path"] = path; // no path: the copy's root
    if (!component.empty()) {
        value["component"] = component;
        if (index > 0) value["index"] = index;
    }
    d.added.push_back({instance, path, std::move(value), false});
    return d.added.back().value;
}

/// Appends this run's overrides to their instance entries.
void PlaceOverrides(Document& d) {
    auto depth = [](const std::string& path) { return std::count(path.begin(), path.end(), '/'); };
    std::stable_sort(d.added.begin(), d.added.end(), [&](const Document::Added& x, const Document::Added& y) {
        if (x.renames != y.renames) return y.renames;
        return x.renames && depth(x.path) > depth(y.path);
    });
    for (Document::Added& a : d.added) {
        Json& entry = d.doc[a.instance];
        if (!entry.contains("overrides") || !entry["overrides"].is_array())
            entry["overrides"] = Json::array();
        entry["overrides"].push_back(std::move(a.value));
    }
    if (!d.added.empty()) d.changed = true;
    d.added.clear();
}

/// The changed keys of an object's pose and name, as the format writes them.
Json PoseDelta(const Snapshot::Pose& before, const GameObject& live, std::string* rename) {
    // Exact comparisons: any change the tool made is written.
    auto differs = [](Vector3 a, Vector3 b) { return a.x != b.x || a.y != b.y || a.z != b.z; };
    Json tr = Json::object();
    const Transform* t = live.transform();
    if (differs(t->localPosition(), before.position)) tr["position"] = Vec(t->localPosition());
    Quaternion q = t->localRotation(), b = before.rotation;
    if (q.x != b.x || q.y != b.y || q.z != b.z || q.w != b.w) tr["rotation"] = Vec(t->localEulerAngles());
    if (differs(t->localScale(), before.scale)) tr["scale"] = Vec(t->localScale());
    if (live.name() != before.name) *rename = live.name();
    return tr;
}

void MergeTransform(Json& into, const Json& delta) {
    if (delta.empty()) return;
    Json& tr = into["transform"];
    if (!tr.is_object()) tr = Json::object();
    for (auto it = delta.begin(); it != delta.end(); ++it)
        tr[it.key()] = it.value();
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tool.tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

/// The tool's run on one template: the files it reads, where each live object is written,
/// and what could not be placed.
class Writer {
public:
    Writer(std::string assets, GameObject& live, Document& outer) : _assets(std::move(assets)), _live(live) {
        MapEntry(outer, Pointer(), live, 0, _places);
    }

    void Before() { _before = Take(_live); }

    /// Puts every change into its file's JSON; false when one has no place.
    bool Record(const Changes& changes) {
        _after = Take(_live);
        for (GameObject* go : changes.objects) {
            auto pose = _before->poses.find(go);
            if (pose == _before->poses.end()) continue;
            std::string rename;
            Json delta = PoseDelta(pose->second, *go, &rename);
            if (delta.empty() && rename.empty()) continue;
            Place* p = PlaceOf(go);
            if (!p) continue;
            if (!p->copied) {
                Json& entry = p->document->doc[p->entry];
                if (!rename.empty()) entry["name"] = rename;
                MergeTransform(entry, delta);
                p->document->changed = true;
            } else {
                Json& o = OverrideFor(*p->document, p->entry, p->path, "", 0);
                if (!rename.empty()) {
                    o["name"] = rename;
                    for (Document::Added& a : p->document->added)
                        if (&a.value == &o) a.renames = true;
                }
                MergeTransform(o, delta);
            }
        }
        for (auto& [component, names] : changes.fields) {
            Json before = FieldsIn(*_before, component), after = FieldsIn(*_after, component);
            Json delta = Json::object();
            for (const std::string& n : names)
                if (after.contains(n) && !(before.contains(n) && before[n] == after[n])) delta[n] = after[n];
            if (delta.empty()) continue;
            Place* p = PlaceOf(component->gameObject());
            if (!p) continue;
            if (Json* fields = ComponentFields(*p, component)) {
                for (auto it = delta.begin(); it != delta.end(); ++it)
                    (*fields)[it.key()] = it.value();
                p->document->changed = true;
            } else {
                Unplaced(component->gameObject(), "its " + TypeName(component) + " comes from a model");
            }
        }
        for (auto& d : _documents)
            PlaceOverrides(*d);
        return _unplaced.empty();
    }

    const std::vector<std::string>& unplaced() const { return _unplaced; }
    /// Nested templates' files written because no override could address the object.
    const std::vector<std::string>& intoNested() const { return _intoNested; }
    const std::vector<std::unique_ptr<Document>>& documents() const { return _documents; }
    Snapshot& after() { return *_after; }

    /// Adds the outer document (owned by the writer from then on).
    Document& Own(std::unique_ptr<Document> d) {
        _documents.push_back(std::move(d));
        return *_documents.back();
    }

private:
    /// Where the object is written, looking into the nested template's own file when no
    /// override on the instance can address it. nullptr (and noted) when there is none.
    Place* PlaceOf(const GameObject* go) {
        auto it = _places.find(go);
        if (it == _places.end()) return Unplaced(go, "it comes from a model");
        for (int guard = 0; it->second.copied && !it->second.addressable && guard < 256; ++guard) {
            const Place p = it->second;
            Document* inner = Load(p.document->doc[p.entry].value("template", std::string()));
            if (!inner) break;
            Places mapped;
            MapEntry(*inner, Pointer(), *p.instanceRoot, p.added, mapped);
            auto found = mapped.find(go);
            if (found == mapped.end()) break;
            it->second = found->second;
            if (std::find(_intoNested.begin(), _intoNested.end(), inner->file) == _intoNested.end())
                _intoNested.push_back(inner->file);
        }
        if (it->second.copied && !it->second.addressable)
            return Unplaced(go, "no override can address it, and its template's file cannot take it");
        return &it->second;
    }

    Place* Unplaced(const GameObject* go, const std::string& why) {
        std::string line = Describe(go, &_live) + " (" + why + ")";
        if (std::find(_unplaced.begin(), _unplaced.end(), line) == _unplaced.end()) _unplaced.push_back(line);
        return nullptr;
    }

    /// The fields object to write a component's change into: its entry in the file, or an
    /// override on the instance. nullptr when the component came from a model.
    Json* ComponentFields(Place& p, const Component* component) {
        const std::string type = TypeName(component);
        if (p.copied) {
            Json& o = OverrideFor(*p.document, p.entry, p.path, type, OverrideIndex(component));
            if (!o.contains("fields")) o["fields"] = Json::object();
            return &o["fields"];
        }
        Json& entry = p.document->doc[p.entry];
        if (!entry.contains("components") || !entry["components"].is_array()) {
            if (!entry.contains("template")) return nullptr;
            entry["components"] = Json::array();
        }
        Json& list = entry["components"];
        int own = 0;
        for (const Json& c : list)
            if (c.value("type", std::string()) == type) ++own;
        int total = 0;
        for (const auto& c : component->gameObject()->components())
            if (typeid(*c) == typeid(*component)) ++total;
        int k = SameTypeIndex(component);
        if (entry.contains("template")) {
            // An instance's root: the template's components first, then the entry's own.
            int fromTemplate = total - own;
            if (k < fromTemplate) {
                Json& o = OverrideFor(*p.document, p.entry, "", type, OverrideIndex(component));
                if (!o.contains("fields")) o["fields"] = Json::object();
                return &o["fields"];
            }
            k -= fromTemplate;
        } else if (k >= own) {
            return nullptr; // a model's
        }
        for (Json& c : list)
            if (c.value("type", std::string()) == type && k-- == 0) {
                if (!c.contains("fields") || !c["fields"].is_object()) c["fields"] = Json::object();
                return &c["fields"];
            }
        return nullptr;
    }

    Document* Load(const std::string& resource) {
        if (resource.empty()) return nullptr;
        for (auto& d : _documents)
            if (d->resource == resource) return d.get();
        auto d = std::make_unique<Document>();
        d->resource = resource;
        d->file = _assets + "/resources/" + resource + ".json";
        std::string error;
        if (!ReadText(d->file, d->text) || !ParseJsonText(d->text, d->doc, error) || !d->doc.is_object())
            return nullptr;
        return &Own(std::move(d));
    }

    std::string _assets;
    GameObject& _live;
    Places _places;
    std::vector<std::unique_ptr<Document>> _documents;
    std::unique_ptr<Snapshot> _before, _after;
    std::vector<std::string> _unplaced;
    std::vector<std::string> _intoNested;
};

/// Writes every changed file, or none: on a failure the files written so far get their old
/// text back.
bool WriteAll(const std::vector<std::unique_ptr<Document>>& documents, std::string& failed) {
    std::vector<const Document*> written;
    for (const auto& d : documents) {
        if (!d->changed) continue;
        if (!WriteFile(d->file, d->doc.dump(4) + "\n")) {
            failed = d->file;
            for (const Document* w : written)
                WriteFile(w->file, w->text);
            return false;
        }
        written.push_back(d.get());
    }
    return true;
}

void RestoreAll(const std::vector<std::unique_ptr<Document>>& documents) {
    for (const auto& d : documents)
        if (d->changed) WriteFile(d->file, d->text);
}

/// Loads the template again from the written files and compares it with what the tool made.
bool Reproduces(const std::string& text, const std::string& file, const Snapshot& made, std::string& why) {
    Resources::ClearCache();
    std::string error;
    auto again = Template::Parse(text, file, error);
    if (!again) {
        why = error;
        return false;
    }
    GameObject* holder = GameObject::Create("ToolCheck");
    holder->SetActive(false);
    GameObject* copy = Instantiate(again, holder->transform());
    if (!copy) {
        why = "it cannot be instantiated";
        return false;
    }
    auto reloaded = Take(*copy);
    Object::DestroyImmediate(holder);
    if (Same(made.tree, reloaded->tree)) return true;
    why = "the written template does not load as the tool left it";
    return false;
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
    auto outer = std::make_unique<Document>();
    outer->resource = templatePath;
    outer->file = root + "/resources/" + templatePath + ".json";
    if (!ReadText(outer->file, outer->text)) {
        std::fprintf(stderr, "cockpit-city: --tool: no template %s (%s)\n", templatePath.c_str(),
                     outer->file.c_str());
        return 2;
    }
    std::string error;
    if (!ParseJsonText(outer->text, outer->doc, error) || !outer->doc.is_object()) {
        std::fprintf(stderr, "cockpit-city: --tool: %s: %s\n", outer->file.c_str(),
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

    auto tmpl = Template::Parse(outer->text, outer->file, error);
    if (!tmpl) {
        std::fprintf(stderr, "cockpit-city: --tool: %s\n", error.c_str());
        return 2;
    }
    // Under an inactive holder nothing wakes: the tool sees the template as authored.
    GameObject* holder = GameObject::Create("ToolHolder");
    holder->SetActive(false);
    GameObject* live = Instantiate(tmpl, holder->transform());
    if (!live) {
        std::fprintf(stderr, "cockpit-city: --tool: cannot instantiate %s\n", outer->file.c_str());
        return 2;
    }
    Document* outerDoc = outer.get();
    Writer writer(root, *live, *outerDoc);
    writer.Own(std::move(outer));
    writer.Before();
    Changes changes;
    tool->run(*live, changes);

    const std::string label = tool->type + "." + tool->method + " on " + templatePath;
    if (!writer.Record(changes)) {
        std::string list;
        for (const std::string& u : writer.unplaced())
            list += "\n  " + u;
        std::fprintf(stderr,
                     "cockpit-city: --tool: %s: %zu changes have no place in a template file, so nothing was "
                     "written:%s\n",
                     label.c_str(), writer.unplaced().size(), list.c_str());
        engine.Shutdown();
        return 1;
    }
    int files = 0;
    for (const auto& d : writer.documents())
        files += d->changed ? 1 : 0;
    if (files == 0) {
        std::printf("%s: nothing to write (no %s with anything to change)\n", label.c_str(),
                    tool->type.c_str());
        engine.Shutdown();
        return 0;
    }
    std::string failed;
    if (!WriteAll(writer.documents(), failed)) {
        std::fprintf(stderr, "cockpit-city: --tool: cannot write %s; no file was changed\n", failed.c_str());
        engine.Shutdown();
        return 1;
    }
    std::string why;
    if (!Reproduces(outerDoc->doc.dump(4) + "\n", outerDoc->file, writer.after(), why)) {
        RestoreAll(writer.documents());
        std::fprintf(stderr, "cockpit-city: --tool: %s: %s; every file was left as it was\n", label.c_str(),
                     why.c_str());
        engine.Shutdown();
        return 1;
    }
    for (const std::string& f : writer.intoNested())
        std::printf(
            "%s: an object of the nested template %s cannot be addressed from the instance (a sibling "
            "before it has its name), so the change went into that template: every copy of it "
            "changes\n",
            label.c_str(), f.c_str());
    std::printf("%s: %d file%s written\n", label.c_str(), files, files == 1 ? "" : "s");
    engine.Shutdown();
    return 0;
}

} // namespace cockpit
