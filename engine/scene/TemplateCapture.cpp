// Template::Capture and the template writer: live objects to the typed template form, and
// the typed form back to JSON text in the file format.
#include "engine/scene/Template.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateData.h"
#include "engine/scene/ValueCodec.h"

#include <set>
#include <unordered_map>

namespace engine {

using namespace detail;

namespace {

// Copies a live tree in two passes: AddTree records nodes and components and notes in _index where
// each object went, then Run captures the component fields, asking RefOf to turn object pointers
// into positions. Good for one Run, which gives _data away.
class Capturer : public RefNamer {
public:
    std::shared_ptr<TemplateData> Run(const GameObject& root) {
        _data = std::make_shared<TemplateData>();
        _data->path = root.name();
        AddTree(root, -1);
        _data->roots.push_back(0);
        // Fields wait until the whole tree is indexed. Otherwise a field on the root that points
        // to one of its children would not be found by RefOf and would be taken for an outside
        // object.
        for (auto& [node, component, live] : _components)
            CaptureComponentFields(*_data->nodes[size_t(node)].components[size_t(component)].type, live, this,
                                   _data->nodes[size_t(node)].components[size_t(component)].fields);
        return std::move(_data);
    }

    // An object missing from _index becomes an External reference to the live object. That covers
    // objects outside the tree and also components inside it that were left out as unregistered.
    RefValue RefOf(Object* object) const override {
        auto it = _index.find(object);
        if (it != _index.end()) return it->second;
        RefValue r;
        r.kind = RefValue::Kind::External;
        r.external = Ref<Object>(object);
        return r;
    }

private:
    // Adds nodes depth first, parent before children. For A with children B and C, where B has a
    // child D, the indices are A 0, B 1, D 2, C 3, and A's children are 1 and 3.
    void AddTree(const GameObject& go, int parent) {
        auto& registry = TypeRegistry::Instance();
        int index = int(_data->nodes.size());
        TemplateNode node;
        node.name = go.name();
        node.tag = go.tag();
        node.layer = go.layer();
        node.active = go.activeSelf();
        Transform* t = go.transform();
        node.position = t->localPosition();
        node.rotation = t->localRotation();
        node.scale = t->localScale();
        node.parent = parent;
        _data->nodes.push_back(std::move(node));
        // The parent is reached by index because the push_back above may have moved the nodes in
        // memory.
        if (parent >= 0) _data->nodes[size_t(parent)].children.push_back(index);
        _index[const_cast<GameObject*>(&go)] = {RefValue::Kind::GameObject, index, -1, {}};

        for (auto& owned : go.components()) {
            Component* c = owned.get();
            bool isTransform = c == t;
            // Indexed before the registration check, so references to a transform resolve even if
            // its type is not registered.
            if (isTransform) _index[c] = {RefValue::Kind::Transform, index, -1, {}};
            // A plain Transform is fully described by the node's position, rotation and scale. A
            // subclass goes on and is stored as a component too, for the sake of its own fields.
            if (isTransform && typeid(*c) == typeid(Transform)) continue;
            // Only exactly registered types can be re-created; a subclass that is not
            // registered would come back as its base.
            const TypeInfo* info = registry.Find(typeid(*c));
            if (!info || !info->addComponent) {
                // insert reports whether the type is new to the set, so each type is warned about
                // once per capture.
                if (_warned.insert(typeid(*c).name()).second)
                    Debug::LogWarning("Copy of " + go.name() + ": component type " + TypeNameOf(typeid(*c)) +
                                      " is not registered and is left out");
                continue;
            }
            TemplateComponent tc;
            tc.type = info;
            if (auto* b = dynamic_cast<Behaviour*>(c)) tc.enabled = b->enabled();
            auto& comps = _data->nodes[size_t(index)].components;
            comps.push_back(std::move(tc));
            int k = int(comps.size()) - 1;
            // References to a Transform subclass keep the Transform kind set above rather than a
            // component position.
            if (!isTransform) _index[c] = {RefValue::Kind::Component, index, k, {}};
            _components.push_back({index, k, c});
        }
        for (Transform* child : t->children())
            AddTree(*child->gameObject(), index);
    }

    // A captured component waiting for its fields. It is located by indices because the vectors it
    // lies in still grow during the walk.
    struct Pending {
        int node;
        int component;
        Component* live;
    };
    std::shared_ptr<TemplateData> _data;
    std::unordered_map<const Object*, RefValue> _index;
    std::vector<Pending> _components;
    std::set<std::string> _warned;
};

// Writes nodes with ids 1..n in node order.
class Writer : public RefWriter {
public:
    explicit Writer(const TemplateData& data) : _data(data) {}

    void WriteNode(JsonWriter& w, int index) const {
        const TemplateNode& n = _data.nodes[size_t(index)];
        w.BeginObject();
        w.Key("id");
        // An id is the node index plus one, so node 0 gets id 1. WriteRef and WriteCall apply the
        // same rule and must change together with it.
        w.Int(index + 1);
        w.Key("name");
        w.String(n.name);
        // Values equal to the defaults are left out here and below: tag "Untagged", layer 0,
        // active, an identity transform, enabled components.
        if (n.tag != "Untagged") {
            w.Key("tag");
            w.String(n.tag);
        }
        if (n.layer != 0) {
            w.Key("layer");
            w.Int(n.layer);
        }
        if (!n.active) {
            w.Key("active");
            w.Bool(false);
        }
        // Exact tests: a tiny offset is still an offset worth keeping.
        auto same = [](Vector3 v, float x, float y, float z) { return v.x == x && v.y == y && v.z == z; };
        const Quaternion& q = n.rotation;
        // w needs no test: a unit quaternion whose x, y and z are 0 has w = 1 or -1, and both mean
        // no rotation.
        bool rotated = !(q.x == 0 && q.y == 0 && q.z == 0);
        bool moved = !same(n.position, 0, 0, 0);
        bool scaled = !same(n.scale, 1, 1, 1);
        if (moved || rotated || scaled) {
            w.Key("transform");
            w.BeginObject();
            auto vec = [&](const char* key, Vector3 v) {
                w.Key(key);
                w.BeginInlineArray();
                w.Float(v.x);
                w.Float(v.y);
                w.Float(v.z);
                w.EndArray();
            };
            if (moved) vec("position", n.position);
            // The node holds a quaternion but the file gets Euler angles, so the rotation is
            // converted on the way out.
            if (rotated) vec("rotation", q.eulerAngles());
            if (scaled) vec("scale", n.scale);
            w.EndObject();
        }
        if (!n.components.empty()) {
            w.Key("components");
            w.BeginArray();
            for (const TemplateComponent& c : n.components) {
                w.BeginObject();
                w.Key("type");
                w.String(c.type->name);
                if (!c.enabled) {
                    w.Key("enabled");
                    w.Bool(false);
                }
                if (!c.fields.empty()) {
                    w.Key("fields");
                    w.BeginObject();
                    WriteFields(w, c.fields, this);
                    w.EndObject();
                }
                w.EndObject();
            }
            w.EndArray();
        }
        if (!n.children.empty()) {
            w.Key("children");
            w.BeginArray();
            // Children are nested inside their parent, so the hierarchy needs no parent key.
            for (int c : n.children)
                WriteNode(w, c);
            w.EndArray();
        }
        w.EndObject();
    }

    void WriteRef(JsonWriter& w, const RefValue& r) const override {
        if (r.kind == RefValue::Kind::None || r.kind == RefValue::Kind::External) {
            w.Null();
            return;
        }
        w.BeginObject();
        w.Key("ref");
        w.Int(r.node + 1);
        // For a GameObject reference this adds nothing, and the id alone identifies the target.
        WriteComponentKeys(w, r, true);
        w.EndObject();
    }

    void WriteCall(JsonWriter& w, const CallValue& c) const override {
        // A call without a method or without a target inside the template is skipped entirely,
        // whereas WriteRef writes null in such a case.
        if (c.target.kind == RefValue::Kind::None || c.target.kind == RefValue::Kind::External || !c.method)
            return;
        w.BeginObject();
        w.Key("target");
        w.BeginObject();
        w.Key("ref");
        w.Int(c.target.node + 1);
        // The index goes inside the target object while the component name goes beside it, hence
        // withIndex = false below. A call on the second component of its type in node 2 starts
        // with target {ref 3, index 1}, then component, then method.
        if (int k = IndexAmongType(c.target); k > 0) {
            w.Key("index");
            w.Int(k);
        }
        w.EndObject();
        WriteComponentKeys(w, c.target, false);
        w.Key("method");
        w.String(c.method->name);
        switch (c.arg.kind) {
        case ArgKind::None:
            break;
        case ArgKind::Bool:
            w.Key("arg"), w.Bool(c.arg.b);
            break;
        case ArgKind::Int:
            w.Key("arg"), w.Int(c.arg.i);
            break;
        case ArgKind::Float:
            w.Key("arg"), w.Float(c.arg.f);
            break;
        case ArgKind::String:
            w.Key("arg"), w.String(c.arg.s);
            break;
        case ArgKind::Object:
            // An object argument follows the rules of WriteRef, so one outside the template is
            // written as null.
            w.Key("arg"), WriteRef(w, c.object);
            break;
        }
        w.EndObject();
    }

private:
    // The position of a component among the node's components of the same type.
    int IndexAmongType(const RefValue& r) const {
        if (r.kind != RefValue::Kind::Component) return 0;
        const auto& comps = _data.nodes[size_t(r.node)].components;
        int k = 0;
        // Adds 1 for each earlier component of the same type. With types A, B, A, component 2
        // gives 1 and component 0 gives 0; callers leave 0 out.
        for (int i = 0; i < r.component; ++i)
            k += comps[size_t(i)].type == comps[size_t(r.component)].type;
        return k;
    }

    void WriteComponentKeys(JsonWriter& w, const RefValue& r, bool withIndex) const {
        const auto& comps = _data.nodes[size_t(r.node)].components;
        if (r.kind == RefValue::Kind::Transform) {
            const TypeInfo* t = TypeRegistry::Instance().Find(typeid(Transform));
            const TypeInfo* tr = t;
            // If the node stores a Transform subclass as a component, the reference names that
            // type, matching the component list. Otherwise the registered Transform name is used,
            // or the literal if there is none.
            for (auto& c : comps)
                if (tr && c.type->IsA(*tr)) t = c.type;
            w.Key("component");
            w.String(t ? t->name : "Transform");
        } else if (r.kind == RefValue::Kind::Component) {
            w.Key("component");
            w.String(comps[size_t(r.component)].type->name);
            if (int k = IndexAmongType(r); withIndex && k > 0) {
                w.Key("index");
                w.Int(k);
            }
        }
    }

    // Held by reference, so the data must outlive the Writer.
    const TemplateData& _data;
};

} // namespace

std::shared_ptr<Template> Template::Capture(const GameObject& root) {
    auto t = std::make_shared<Template>();
    t->SetData(Capturer().Run(root));
    return t;
}

std::string Template::ToJson() const {
    if (!_data) return "null";
    Writer writer(*_data);
    JsonWriter w;
    // A single root is written as the object itself. With several roots, or none, the text is an
    // "objects" array, empty in the latter case.
    if (_data->roots.size() == 1) {
        writer.WriteNode(w, _data->roots[0]);
    } else {
        w.BeginObject();
        w.Key("objects");
        w.BeginArray();
        for (int r : _data->roots)
            writer.WriteNode(w, r);
        w.EndArray();
        w.EndObject();
    }
    return w.Take();
}

// Goes through a full capture, so unregistered components are missing from the text and references
// out of the tree are null.
std::string ObjectToJson(const GameObject& root) {
    return Template::Capture(root)->ToJson();
}

} // namespace engine
