/*
 * Turns a parsed template or scene document into a flat list of nodes with typed component fields.
 * Reading has two phases. ReadNode first walks the objects, adds nodes and components, copies
 * nested templates in and records ids, while "fields" blocks are queued. ReadPendingFields then
 * converts the queued blocks, calling back into ResolveRef and ResolveTarget, which need the
 * complete id table and final node tree. Errors go to the shared diagnostics and reading goes on
 * where it can, so one pass reports many; Finish hands out the data if there were none. Going over
 * the object or depth limit sets _stopped, which ends the walk.
 */
#include "engine/scene/TemplateReader.h"

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/scene/ModelSource.h"
#include "engine/scene/ResourcesInternal.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

// Gives null when Transform has not been registered; IsTransformType then answers false for every
// type.
const TypeInfo* TransformType() {
    return TypeRegistry::Instance().Find(typeid(Transform));
}
// May also be null, in which case the callers treat no component as a Behaviour and refuse
// "enabled": false.
const TypeInfo* BehaviourType() {
    return TypeRegistry::Instance().Find(typeid(Behaviour));
}

// True for Transform itself and for types derived from it. These share the one transform slot of
// an object, so they are checked and referenced differently from other components.
bool IsTransformType(const TypeInfo* t) {
    const TypeInfo* tr = TransformType();
    return t && tr && t->IsA(*tr);
}

// Leaves `out` untouched on failure, so callers keep the value they had. A wrong shape is reported
// at the whole array, an oversized number at its own element.
bool ReadVector3(const Json& j, const JsonPlace& ptr, Vector3& out, Diagnostics& d) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
        d.Error(ptr, "expected [x, y, z], got " + Describe(j));
        return false;
    }
    // The range is checked as double because converting a double beyond the float range to float
    // is undefined. 1e39 is a fine double but exceeds FLT_MAX (about 3.4e38), so it is refused
    // here.
    for (size_t i = 0; i < 3; ++i)
        if (std::fabs(j[i].get<double>()) > double(FLT_MAX)) {
            d.Error(JsonPlace(ptr, i), "number " + j[i].dump() + " is out of range for a 32-bit float");
            return false;
        }
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// The deepest level below (and including) the first root of a finished template, 1 for a
// single object. Nodes come parents first.
int DepthOf(const TemplateData& data) {
    std::vector<int> depth(data.nodes.size(), 1);
    int deepest = 0;
    // One forward pass is enough, because a parent's depth is already final when its child is
    // reached. Parents {-1, 0, 1, 0} give depths 1, 2, 3, 2, so the result is 3; a template
    // without nodes gives 0.
    for (size_t i = 0; i < data.nodes.size(); ++i) {
        int parent = data.nodes[i].parent;
        if (parent >= 0 && size_t(parent) < i) depth[i] = depth[size_t(parent)] + 1;
        deepest = std::max(deepest, depth[i]);
    }
    return deepest;
}

// Renumbers the node indices in copied values when a nested template is copied in.
void OffsetRef(RefValue& r, int offset) {
    // None and External carry no node index, so they stay as they are. The component index needs
    // no shift either: a node's components are copied whole and in the same order.
    if (r.kind == RefValue::Kind::GameObject || r.kind == RefValue::Kind::Transform ||
        r.kind == RefValue::Kind::Component)
        r.node += offset;
}

// Declared ahead because the two overloads call each other: a record value holds fields, and each
// field holds a value.
void OffsetRefs(Value& v, int offset);

void OffsetRefs(std::vector<FieldValue>& fields, int offset) {
    for (auto& f : fields)
        OffsetRefs(f.value, offset);
}

// References can sit at any depth: in the value itself, in list elements, in record fields, and in
// the target or object argument of an event call. A new kind of nested value in Value must be
// visited here too, or its references would keep pointing at the nested template's numbering.
void OffsetRefs(Value& v, int offset) {
    OffsetRef(v.ref, offset);
    for (auto& item : v.items)
        OffsetRefs(item, offset);
    OffsetRefs(v.fields, offset);
    for (auto& c : v.calls) {
        OffsetRef(c.target, offset);
        OffsetRef(c.object, offset);
    }
}

// The JSON pointer of `target` inside `at` (which `out` points at); false when it is not there.
bool FindPointer(const Json& at, const Json* target, std::string& out) {
    // Compares addresses, not contents, since two objects in a file may be equal. `target` must
    // therefore be an element of this very document and not a copy.
    if (&at == target) return true;
    const size_t mark = out.size();
    if (at.is_array()) {
        for (size_t i = 0; i < at.size(); ++i) {
            out = Child(out, i);
            if (FindPointer(at[i], target, out)) return true;
            // Cuts the pointer back to the parent's text before the next sibling is tried, so a
            // failed branch leaves nothing behind and `out` is unchanged when the search returns
            // false.
            out.resize(mark);
        }
    } else if (at.is_object()) {
        for (auto it = at.begin(); it != at.end(); ++it) {
            out = Child(out, it.key());
            if (FindPointer(it.value(), target, out)) return true;
            out.resize(mark);
        }
    }
    return false;
}

// Joins the key names with ", " for error texts: {"id", "name"} becomes "id, name".
std::string Keys(std::initializer_list<const char*> keys) {
    std::string s;
    for (const char* k : keys)
        s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

} // namespace

// `baseDepth` is the number of object levels already above this template's root, 0 when it is not
// nested. It is added to the local depth wherever the nesting limit is checked.
TemplateReader::TemplateReader(std::string path, Diagnostics& d, int baseDepth)
    : _path(std::move(path)), _d(d), _baseDepth(baseDepth), _data(std::make_shared<TemplateData>()) {
    _data->path = _path;
    _options.unknownFieldsAreErrors = true;
    // Field reading resolves references through this pointer. It names this exact object, so the
    // reader has to stay in place while fields are read.
    _options.refs = this;
}

// `doc` must outlive the call's work: the id table and the queued fields hold pointers into it
// rather than copies.
std::shared_ptr<TemplateData> TemplateReader::ReadTemplate(const Json& doc) {
    if (!doc.is_object()) {
        _d.Error("", "a template file holds one object at the top level, got " + detail::Describe(doc));
        return nullptr;
    }
    _top = &doc;
    JsonPlace top("");
    int root = ReadNode(doc, top, -1, 1);
    if (root >= 0) _data->roots.push_back(root);
    // Runs even after errors in the object tree, so mistakes in field values are reported in the
    // same pass.
    ReadPendingFields();
    return Finish();
}

namespace {
ModelSource& TheModelSource() {
    // Created on first use, so a source can be set during static initialisation without depending
    // on the order of source files. It starts out empty, which ReadModel reports as models not
    // being available.
    static ModelSource source;
    return source;
}
} // namespace

// Unlike a template, a scene may have any number of roots, including none: an empty object {}
// gives valid data without nodes. Each entry of "objects" starts at depth 1 with no parent.
std::shared_ptr<TemplateData> TemplateReader::ReadScene(const Json& doc) {
    if (!doc.is_object()) {
        _d.Error("", "a scene file holds {\"objects\": [...]}, got " + detail::Describe(doc));
        return nullptr;
    }
    _top = &doc;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "objects") {
            _d.Error(Child("", it.key()), "unknown key in a scene file (keys: objects)");
            continue;
        }
        const Json& objects = it.value();
        if (!objects.is_array()) {
            _d.Error("/objects", "expected a list of objects, got " + detail::Describe(objects));
            continue;
        }
        JsonPlace list("/objects");
        for (size_t i = 0; i < objects.size() && !_stopped; ++i) {
            int root = ReadNode(objects[i], JsonPlace(list, i), -1, 1);
            // An entry that could not be read gives -1 and is left out of the roots; its error is
            // already recorded, so Finish returns null in the end.
            if (root >= 0) _data->roots.push_back(root);
        }
    }
    ReadPendingFields();
    return Finish();
}

// Gives up ownership of the data, so a reader serves for one document. The diagnostics are shared
// with nested loads, so an error recorded there also withholds this result: callers get a complete
// template or null, not a partial one.
std::shared_ptr<TemplateData> TemplateReader::Finish() {
    if (!_d.ok()) return nullptr;
    return std::move(_data);
}

// Checks the total before anything is added, so that a nested template is either copied whole or
// not at all. With a limit of 100, 90 nodes so far and a nested template of 20, the total of 110
// is refused and the walk stops.
bool TemplateReader::RoomFor(size_t more, const std::string& ptr) {
    size_t total = _data->nodes.size() + more;
    if (total <= kMaxObjectsPerLoad) return true;
    _d.Error(ptr, "this load would create " + std::to_string(total) + " objects, more than the limit of " +
                      std::to_string(kMaxObjectsPerLoad) + " (" + std::to_string(_data->nodes.size()) +
                      " so far; do nested templates multiply?)");
    _stopped = true;
    return false;
}

bool TemplateReader::ReadIndex(const Json& j, const std::string& ptr, int& out) {
    if (!j.is_number_integer()) {
        _d.Error(ptr, "expected an index 0, 1, ..., got " + detail::Describe(j));
        return false;
    }
    // Unsigned numbers are compared as uint64_t, because a huge one read as int64_t could turn
    // negative. 3000000000 is above the int maximum of 2147483647 and is reported as out of range,
    // while -1 gets the message about the expected form.
    bool fits = j.is_number_unsigned()
                    ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                    : j.get<int64_t>() >= 0 && j.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        _d.Error(ptr, (j.get<int64_t>() < 0 && !j.is_number_unsigned() ? "expected an index 0, 1, ..., got "
                                                                       : "index out of range: ") +
                          j.dump());
        return false;
    }
    out = int(j.get<int64_t>());
    return true;
}

// The parent must already be in the list, which is what keeps parents ahead of their children.
// Callers should hold on to the returned index and not to a reference, because a later push_back
// may move the nodes.
int TemplateReader::AddNode(TemplateNode node, int parent) {
    int index = int(_data->nodes.size());
    node.parent = parent;
    _data->nodes.push_back(std::move(node));
    // The parent is looked up after the push_back, since that call may have reallocated the
    // vector.
    if (parent >= 0) _data->nodes[size_t(parent)].children.push_back(index);
    return index;
}

std::string TemplateReader::NodeName(int node) const {
    std::string path;
    // Walks from the node up to its root and puts each name in front: for Hand below Arm below
    // Player the text becomes object "Player/Arm/Hand". It uses the names as they are at the time
    // of the call.
    for (int n = node; n >= 0; n = _data->nodes[size_t(n)].parent)
        path = _data->nodes[size_t(n)].name + (path.empty() ? "" : "/" + path);
    return "object \"" + path + "\"";
}

// Handles the keys that plain objects, template instances and overrides share. The result says
// whether the key was recognised, not whether its value was good: a bad value is reported here,
// leaves the node as it was and still returns true, so the caller does not call the key unknown as
// well.
bool TemplateReader::ReadCommon(const Json& j, const JsonPlace& at, std::string_view key,
                                TemplateNode& node) {
    if (key == "name") {
        if (j.is_string())
            node.name = j.get<std::string>();
        else
            _d.Error(at / key, "expected a name string, got " + detail::Describe(j));
    } else if (key == "tag") {
        if (j.is_string())
            node.tag = j.get<std::string>();
        else
            _d.Error(at / key, "expected a tag string, got " + detail::Describe(j));
    } else if (key == "layer") {
        // Stays at -1 unless a branch below accepts the value, so 32, -1, true and an unknown
        // layer name all end in the same error. The signed and unsigned cases are tested apart so
        // that a large unsigned number is not squeezed into a signed type before the comparison.
        int layer = -1;
        if (j.is_number_integer() && !j.is_number_unsigned() && j.get<int64_t>() >= 0 &&
            j.get<int64_t>() < 32)
            layer = j.get<int>();
        else if (j.is_number_unsigned() && j.get<uint64_t>() < 32)
            layer = j.get<int>();
        else if (j.is_string())
            layer = LayerMask::NameToLayer(j.str());
        if (layer >= 0)
            node.layer = layer;
        else
            _d.Error(at / key, "expected a layer 0..31 or a layer name, got " + detail::Describe(j));
    } else if (key == "active") {
        if (j.is_boolean())
            node.active = j.get<bool>();
        else
            _d.Error(at / key, "expected true or false, got " + detail::Describe(j));
    } else if (key == "transform") {
        ReadTransform(j, JsonPlace(at, std::string_view("transform")), node);
    } else {
        return false;
    }
    return true;
}

void TemplateReader::ReadTransform(const Json& j, const JsonPlace& at, TemplateNode& node) {
    if (!j.is_object()) {
        _d.Error(at.Text(), "expected {\"position\", \"rotation\", \"scale\"}, got " + detail::Describe(j));
        return;
    }
    // Keys that are absent leave their part alone. An instance or override that gives only
    // "position" therefore keeps the rotation and scale that came with the nested template.
    for (auto it = j.begin(); it != j.end(); ++it) {
        Vector3 v;
        if (it.key() == "position") {
            if (ReadVector3(it.value(), JsonPlace(at, it.key()), v, _d)) node.position = v;
        } else if (it.key() == "rotation") {
            // The file holds three Euler angles, not the four quaternion components, and they are
            // converted once here.
            if (ReadVector3(it.value(), JsonPlace(at, it.key()), v, _d)) node.rotation = Quaternion::Euler(v);
        } else if (it.key() == "scale") {
            if (ReadVector3(it.value(), JsonPlace(at, it.key()), v, _d)) node.scale = v;
        } else {
            _d.Error(at / it.key(), "unknown key in a transform (keys: position, rotation, scale)");
        }
    }
}

// Ids are matched within one reader. The object's address is kept beside the node index so that a
// duplicate can be reported with the place of its first use.
bool TemplateReader::RegisterId(const Json& j, const JsonPlace& objectAt, int node, const Json& object) {
    const JsonPlace at(objectAt, "id");
    if (!j.is_number_integer()) {
        _d.Error(at, "expected an integer id, got " + detail::Describe(j));
        return false;
    }
    // The table is keyed by int64_t, so a larger unsigned id would wrap to a negative key and
    // could collide with another id.
    if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
        _d.Error(at, "id out of range: " + j.dump());
        return false;
    }
    int64_t id = j.get<int64_t>();
    // emplace keeps the existing entry, so after a duplicate the id still means the first object.
    auto [it, added] = _ids.emplace(id, IdEntry{node, &object});
    if (!added) {
        _d.Error(at, "id " + std::to_string(id) + " is used twice in this file (first at " +
                         PlaceOfObject(it->second) + ")");
        return false;
    }
    return true;
}

std::string TemplateReader::PlaceOfObject(const IdEntry& entry) const {
    // Looked for only when an error names it: the places of ids are not kept while reading.
    // Past the errors a file reports, nobody reads the text, so the search is skipped there.
    std::string pointer;
    // An empty pointer means the top object itself. Objects that came from a model live in a
    // document of their own and are not found below _top, so they are described by their node
    // name.
    if (_d.count() < 50 && _top && FindPointer(*_top, entry.object, pointer))
        return pointer.empty() ? "the top" : pointer;
    return NodeName(entry.node);
}

// Returns the index of the new node, or -1 if none was made. `depth` counts levels within this
// document, starting at 1 for a root, and `parent` is -1 for a root.
int TemplateReader::ReadNode(const Json& j, const JsonPlace& at, int parent, int depth) {
    if (_stopped) return -1;
    if (!j.is_object()) {
        _d.Error(at.Text(), "expected an object, got " + detail::Describe(j));
        return -1;
    }
    if (_baseDepth + depth > kMaxObjectDepth) {
        _d.Error(at.Text(), "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                                " levels (children of children, nested templates included)");
        _stopped = true;
        return -1;
    }
    // An instance gets its nodes by copying, so it branches off before a node is added or counted
    // here.
    if (j.contains("template")) return ReadInstance(j, at, parent, depth);
    // The size is compared first so that the place text is built only when the limit has been
    // reached; RoomFor then reports it and stops the walk.
    if (_data->nodes.size() >= kMaxObjectsPerLoad && !RoomFor(1, at.Text())) return -1;
    TemplateNode node;
    // The larger parts are only remembered during the key loop and read afterwards in a fixed
    // order, so the order of keys in the file does not matter. The node also has its name and
    // index before its components, children or id can report an error about it.
    const Json* id = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* model = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string_view key = it.key();
        if (ReadCommon(it.value(), at, key, node)) continue;
        if (key == "id")
            id = &it.value();
        else if (key == "components")
            components = &it.value();
        else if (key == "children")
            children = &it.value();
        else if (key == "model")
            model = &it.value();
        else
            _d.Error(at / key, "unknown key in an object (keys: " +
                                   Keys({"id", "name", "tag", "layer", "active", "transform", "components",
                                         "children", "model", "template"}) +
                                   ")");
    }
    int index = AddNode(std::move(node), parent);
    if (id) RegisterId(*id, at, index, j);
    if (components) ReadComponents(*components, JsonPlace(at, "components"), index);
    // Runs after the object's own components and before its own children. Component indices
    // therefore count the listed components first and the model's after them, while a model child
    // comes before a listed child of the same name when a path is walked.
    if (model) ReadModel(*model, at / "model", index, depth);
    if (children) {
        JsonPlace childrenAt(at, std::string_view("children"));
        if (!children->is_array())
            _d.Error(childrenAt.Text(), "expected a list of objects, got " + detail::Describe(*children));
        else
            for (size_t i = 0; i < children->size() && !_stopped; ++i)
                ReadNode((*children)[i], JsonPlace(childrenAt, i), index, depth + 1);
    }
    return index;
}

// Copies the finished nested template into this one, then applies the instance's own keys on top.
// Returns the index of the copied root, or -1 if nothing was copied.
int TemplateReader::ReadInstance(const Json& j, const JsonPlace& at, int parent, int depth) {
    const Json& name = j["template"];
    std::string templatePtr = at / "template";
    if (!name.is_string()) {
        _d.Error(templatePtr, "expected a template path, got " + detail::Describe(name));
        return -1;
    }
    const std::string path(name.str());
    if (_failedTemplates.count(path)) {
        // Its errors are above already; reading it again would only repeat them (and the work).
        _d.Error(templatePtr, "template \"" + path + "\" has errors (above)");
        return -1;
    }
    // The nested root takes the level of the instance itself, hence the -1: an instance at depth 3
    // in a file with base 0 passes 2, and the nested root at its local depth 1 is again at level
    // 3.
    auto nested = LoadNestedTemplate(path, _d, templatePtr, _baseDepth + depth - 1);
    if (!nested || !nested->data()) {
        _failedTemplates.insert(path);
        return -1;
    }
    const TemplateData& src = *nested->data();
    // An instance stands for one object with one parent, so the nested data must have a single
    // root. That root must be node 0, because the code below takes `offset` as the index of the
    // copied root.
    if (src.roots.size() != 1 || src.roots[0] != 0) {
        _d.Error(templatePtr,
                 "template \"" + name.get<std::string>() + "\" does not have exactly one root object");
        return -1;
    }
    // Measures the tree against the place where it is used here, independent of how it was loaded.
    // With base 0, an instance at depth 4 and a nested tree 3 levels deep, the deepest object is
    // at level 0 + 4 - 1 + 3 = 6.
    if (int inner = DepthOf(src); _baseDepth + depth - 1 + inner > kMaxObjectDepth) {
        _d.Error(templatePtr, "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                                  " levels (template \"" + name.get<std::string>() + "\" adds " +
                                  std::to_string(inner) + ")");
        _stopped = true;
        return -1;
    }
    if (!RoomFor(src.nodes.size(), templatePtr)) return -1;

    // Copy the nested tree in; its references point at its own nodes, renumbered here.
    int offset = int(_data->nodes.size());
    // Works on a copy of each node, so the nested template stays unchanged for its other uses.
    // With offset 10, nested node 2 below node 0 becomes node 12 below node 10, a reference to
    // node 1 becomes one to node 11, and the nested root gets the instance's parent.
    for (const TemplateNode& n : src.nodes) {
        TemplateNode copy = n;
        copy.parent = n.parent < 0 ? parent : n.parent + offset;
        for (int& c : copy.children)
            c += offset;
        for (auto& comp : copy.components)
            OffsetRefs(comp.fields, offset);
        _data->nodes.push_back(std::move(copy));
    }
    int root = offset;
    // Just the root is linked from outside, as the other child lists came along with the copy. A
    // root instance has no parent to link to and is recorded by the caller.
    if (parent >= 0) _data->nodes[size_t(parent)].children.push_back(root);

    const Json* id = nullptr;
    const Json* overrides = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string_view key = it.key();
        if (key == "template") continue;
        // Writes straight into the copied root, so the keys given here replace the nested
        // template's values and the others remain.
        if (ReadCommon(it.value(), at, key, _data->nodes[size_t(root)])) continue;
        if (key == "id")
            id = &it.value();
        else if (key == "overrides")
            overrides = &it.value();
        else if (key == "components")
            components = &it.value();
        else if (key == "children")
            children = &it.value();
        else
            _d.Error(at / key, "unknown key in a template instance (keys: " +
                                   Keys({"id", "template", "name", "tag", "layer", "active", "transform",
                                         "overrides", "components", "children"}) +
                                   ")");
    }
    // The id belongs to the copied root. Ids used inside the nested file are not carried over;
    // this file reaches inner objects with the instance's id and a "path".
    if (id) RegisterId(*id, at, root, j);
    // Overrides come before the components and children added here, so they see what the nested
    // template brought and nothing else, and adding a component to the instance does not change
    // which one an override's "index" selects. They come after the common keys, so an override
    // without "path" that sets "name" wins over the instance's own "name".
    if (overrides) {
        std::string p = at / "overrides";
        if (!overrides->is_array())
            _d.Error(p, "expected a list of overrides, got " + detail::Describe(*overrides));
        else
            for (size_t i = 0; i < overrides->size(); ++i)
                ReadOverride((*overrides)[i], Child(p, i), root);
    }
    if (components) ReadComponents(*components, JsonPlace(at, "components"), root);
    if (children) {
        JsonPlace childrenAt(at, std::string_view("children"));
        if (!children->is_array())
            _d.Error(childrenAt.Text(), "expected a list of objects, got " + detail::Describe(*children));
        else
            for (size_t i = 0; i < children->size() && !_stopped; ++i)
                ReadNode((*children)[i], JsonPlace(childrenAt, i), root, depth + 1);
    }
    return root;
}

// Appends to the node's components, so calls for the listed components and for those of a model
// add up. A faulty entry is reported and skipped, and the others are still checked.
void TemplateReader::ReadComponents(const Json& list, const JsonPlace& ptr, int nodeIndex) {
    if (!list.is_array()) {
        _d.Error(ptr, "expected a list of components, got " + detail::Describe(list));
        return;
    }
    const TypeInfo* behaviour = BehaviourType();
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        const JsonPlace cptr(ptr, i);
        if (!c.is_object()) {
            _d.Error(cptr,
                     "expected a component {\"type\": ..., \"fields\": {...}}, got " + detail::Describe(c));
            continue;
        }
        const Json* type = nullptr;
        const Json* enabled = nullptr;
        const Json* fields = nullptr;
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type")
                type = &it.value();
            else if (it.key() == "enabled")
                enabled = &it.value();
            else if (it.key() == "fields")
                fields = &it.value();
            else
                _d.Error(JsonPlace(cptr, it.key()),
                         "unknown key in a component (keys: type, enabled, fields)");
        }
        if (!type || !type->is_string()) {
            _d.Error(type ? cptr / "type" : cptr.Text(), "a component needs a \"type\" name");
            continue;
        }
        const std::string name(type->str());
        const TypeInfo* info = TypeRegistry::Instance().Find(name);
        const JsonPlace typePtr(cptr, "type");
        if (!info) {
            _d.Error(typePtr, "unknown component type \"" + name +
                                  "\" (is its folder's registration function called?)");
            continue;
        }
        if (!info->isComponent) {
            _d.Error(typePtr, "\"" + name + "\" is not a component type");
            continue;
        }
        // This reference holds for the loop body because components are added to the node here but
        // no nodes are added to the list.
        TemplateNode& node = _data->nodes[size_t(nodeIndex)];
        if (IsTransformType(info)) {
            if (info == TransformType()) {
                _d.Error(typePtr, "the Transform is given by \"transform\", not as a component");
                continue;
            }
            // An object has one transform, so a second component of a type derived from Transform
            // is refused, whether the first came from this list, a model or a nested template.
            bool has = false;
            for (auto& existing : node.components)
                has = has || IsTransformType(existing.type);
            if (has) {
                _d.Error(typePtr, NodeName(nodeIndex) + " already has a transform component");
                continue;
            }
        }
        if (!info->addComponent) {
            _d.Error(typePtr, "\"" + name + "\" cannot be added to an object (abstract type)");
            continue;
        }
        TemplateComponent tc;
        tc.type = info;
        if (enabled) {
            // "enabled": true is accepted for any component, but false needs a Behaviour. After an
            // error here the component is still added, so its fields are checked too.
            if (!enabled->is_boolean())
                _d.Error(cptr / "enabled", "expected true or false, got " + detail::Describe(*enabled));
            else if (!enabled->get<bool>() && !(behaviour && info->IsA(*behaviour)))
                _d.Error(cptr / "enabled", "\"" + name + "\" cannot be disabled (it is not a Behaviour)");
            else
                tc.enabled = enabled->get<bool>();
        }
        node.components.push_back(std::move(tc));
        // Conversion waits because a field may refer to an object that appears later in the file.
        // The entry stores indices, since both vectors can still grow and move their elements. The
        // last value, false, means that the converted fields are assigned rather than merged.
        if (fields)
            _pending.push_back({nodeIndex, int(node.components.size()) - 1, fields, cptr / "fields", false});
    }
}

// A plain string is short for an object with just "path"; the node name is then empty. `ptr` is
// where the file names the model, and errors inside the model's objects are reported there.
void TemplateReader::ReadModel(const Json& j, const std::string& ptr, int nodeIndex, int depth) {
    std::string path, node;
    if (j.is_string()) {
        path = j.get<std::string>();
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "path" && it.value().is_string())
                path = it.value().get<std::string>();
            else if (it.key() == "node" && it.value().is_string())
                node = it.value().get<std::string>();
            else if (it.key() == "path" || it.key() == "node")
                _d.Error(Child(ptr, it.key()), "expected a string, got " + detail::Describe(it.value()));
            else
                _d.Error(Child(ptr, it.key()), "unknown key in a model (keys: path, node)");
        }
        if (path.empty()) {
            _d.Error(ptr, "a model needs a \"path\" (\"Models/<Name>\")");
            return;
        }
    } else {
        _d.Error(ptr, "expected a model path \"Models/<Name>\" or {\"path\": ..., \"node\": ...}, got " +
                          detail::Describe(j));
        return;
    }
    const ModelSource& source = GetModelSource();
    if (!source) {
        _d.Error(ptr, "models cannot be loaded here (the render module is not registered)");
        return;
    }
    // A level places the same model node many times: its objects are asked for and read
    // once per file, and every place reads the same (unchanging) document.
    std::string key = path;
    // The separator keeps different pairs apart: without it, path "A" with node "BC" and path "AB"
    // with node "C" would share the key "ABC".
    key += '\n';
    key += node;
    // operator[] adds a null entry for a new key. The failure branches erase it again and must
    // return at once, because `cached` then refers to a removed entry.
    const JsonDocument*& cached = _modelObjectsByNode[key];
    if (!cached) {
        ModelSourceResult result = source(path, node);
        if (!result.ok) {
            _d.Error(result.badNode && j.is_object() ? Child(ptr, "node")
                                                     : (j.is_object() ? Child(ptr, "path") : ptr),
                     result.error);
            _modelObjectsByNode.erase(key);
            return;
        }
        auto doc = std::make_unique<JsonDocument>();
        std::string error;
        if (!ParseJsonText(result.objectJson, *doc, error) || !doc->root().is_object()) {
            _d.Error(ptr, "model \"" + path + "\" gave a malformed object: " + error);
            _modelObjectsByNode.erase(key);
            return;
        }
        cached = doc.get();
        // _modelObjects owns the document and moving the unique_ptr leaves its address unchanged.
        // The document has to live until ReadPendingFields has run, because queued fields point
        // into it.
        _modelObjects.push_back(std::move(doc));
    }
    const Json& object = cached->root();
    // Components and children are taken from the model's object and its other keys are not used,
    // so the name, layer and transform stay those of the object that names the model.
    if (auto it = object.find("components"); it != object.end())
        ReadComponents(*it, JsonPlace(ptr), nodeIndex);
    if (auto it = object.find("children"); it != object.end() && it->is_array()) {
        JsonPlace modelAt(ptr);
        // The children share one place, as they have no position of their own in the file being
        // read. If a limit is hit midway, ReadNode returns -1 at once for the rest.
        for (const Json& child : *it)
            ReadNode(child, modelAt, nodeIndex, depth + 1);
    }
}

// Changes a copied node in place: common keys apply to the object found by "path", and "enabled"
// and "fields" to one of its components. Overrides run in list order, so after one renames an
// object, later paths must use the new name.
void TemplateReader::ReadOverride(const Json& j, const std::string& ptr, int root) {
    if (!j.is_object()) {
        _d.Error(ptr, "expected an override {\"path\": ..., ...}, got " + detail::Describe(j));
        return;
    }
    JsonPlace overrideAt(ptr);
    int target = root;
    // The path is resolved before the key loop, because ReadCommon writes to the target as keys
    // come up and "path" need not be first. Without a path the target is the instance's root.
    if (j.contains("path")) {
        target = WalkPath(root, j["path"], Child(ptr, "path"));
        if (target < 0) return;
    }
    const Json* component = nullptr;
    const Json* index = nullptr;
    const Json* enabled = nullptr;
    const Json* fields = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string_view key = it.key();
        if (key == "path") continue;
        if (ReadCommon(it.value(), overrideAt, key, _data->nodes[size_t(target)])) continue;
        if (key == "component")
            component = &it.value();
        else if (key == "index")
            index = &it.value();
        else if (key == "enabled")
            enabled = &it.value();
        else if (key == "fields")
            fields = &it.value();
        else
            _d.Error(Child(ptr, key), "unknown key in an override (keys: " +
                                          Keys({"path", "name", "tag", "layer", "active", "transform",
                                                "component", "index", "enabled", "fields"}) +
                                          ")");
    }
    if (!component) {
        if (fields || enabled || index)
            _d.Error(ptr, "\"fields\", \"enabled\" and \"index\" need a \"component\"");
        return;
    }
    std::string cptr = Child(ptr, "component");
    const TypeInfo* info = component->is_string() ? TypeRegistry::Instance().Find(component->str()) : nullptr;
    if (!info || !info->isComponent) {
        _d.Error(cptr, "unknown component type " + detail::Describe(*component));
        return;
    }
    int k = 0;
    if (index && !ReadIndex(*index, Child(ptr, "index"), k)) return;
    // `k` counts from 0 among the components that match the type, so leaving "index" out selects
    // the first. A base type matches too.
    int c = FindComponent(target, *info, k);
    if (c < 0) {
        _d.Error(cptr, NodeName(target) + " has no " + info->name + " component" +
                           (k > 0 ? " number " + std::to_string(k) : "") + " to override");
        return;
    }
    TemplateComponent& comp = _data->nodes[size_t(target)].components[size_t(c)];
    if (enabled) {
        const TypeInfo* behaviour = BehaviourType();
        if (!enabled->is_boolean())
            _d.Error(Child(ptr, "enabled"), "expected true or false, got " + detail::Describe(*enabled));
        else if (!enabled->get<bool>() && !(behaviour && comp.type->IsA(*behaviour)))
            _d.Error(Child(ptr, "enabled"),
                     "\"" + comp.type->name + "\" cannot be disabled (it is not a Behaviour)");
        else
            comp.enabled = enabled->get<bool>();
    }
    // The true marks these fields for merging, so the values from the nested template remain for
    // fields the override does not give.
    if (fields) _pending.push_back({target, c, fields, Child(ptr, "fields"), true});
}

// Must run after the object walk, when the ids, names and node indices are settled. Entries run in
// the order they were queued, so two overrides of the same component are merged in file order.
void TemplateReader::ReadPendingFields() {
    for (const PendingFields& p : _pending) {
        TemplateComponent& comp = _data->nodes[size_t(p.node)].components[size_t(p.component)];
        std::vector<FieldValue> fields;
        const JsonPlace at(p.ptr);
        // Uses the component's actual type, so an override that named it by a base type can still
        // set fields of the derived type.
        ReadFields(*p.fields, *comp.type, at, _options, fields, _d);
        if (p.merge)
            MergeFields(comp.fields, fields);
        else
            comp.fields = std::move(fields);
    }
    _pending.clear();
}

// Returns the node reached, or -1 after reporting the first step that fails. An empty path gives
// the starting node, and among children with the same name the first one is taken.
int TemplateReader::WalkPath(int node, const Json& path, const std::string& ptr) {
    if (!path.is_string()) {
        _d.Error(ptr, "expected a child path \"A/B\", got " + detail::Describe(path));
        return -1;
    }
    std::string_view rest = path.str();
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        // For "Arm/Hand" the first round takes "Arm" and leaves "Hand"; the second finds no slash,
        // takes "Hand" and leaves nothing, which ends the loop. Empty steps are skipped, so
        // "/Arm//Hand/" walks the same way.
        std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (step.empty()) continue;
        int next = -1;
        for (int c : _data->nodes[size_t(node)].children)
            if (_data->nodes[size_t(c)].name == step) {
                next = c;
                break;
            }
        if (next < 0) {
            _d.Error(ptr, NodeName(node) + " has no child \"" + std::string(step) + "\"");
            return -1;
        }
        node = next;
    }
    return node;
}

int TemplateReader::FindComponent(int node, const TypeInfo& type, int index) const {
    const auto& comps = _data->nodes[size_t(node)].components;
    // The && lets the count go down only on a match. For components A, B and C, with C derived
    // from A, asking for A with index 1 passes the first (1 is not 0), skips B without counting
    // and returns 2 for C.
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].type->IsA(type) && index-- == 0) return int(i);
    return -1;
}

// Finds the object part that field references and event targets have in common. `component` is
// handed back unread, or null if absent, and `index` is 0 unless given. The outputs are meaningful
// only when the result is true.
bool TemplateReader::ResolveNodeRef(const Json& j, const JsonPlace& ptr, int& node, const Json*& component,
                                    int& index) {
    if (!j.is_object()) {
        _d.Error(ptr, "expected a reference {\"ref\": id}, got " + detail::Describe(j));
        return false;
    }
    const Json* ref = nullptr;
    const Json* path = nullptr;
    component = nullptr;
    index = 0;
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string_view key = it.key();
        if (key == "ref")
            ref = &it.value();
        else if (key == "path")
            path = &it.value();
        else if (key == "component")
            component = &it.value();
        else if (key == "index") {
            // A bad index or unknown key is noted in `ok` instead of returning, so that a dangling
            // id or path in the same reference is reported as well.
            if (!ReadIndex(it.value(), JsonPlace(ptr, key).Text(), index)) ok = false;
        } else {
            _d.Error(JsonPlace(ptr, key), "unknown key in a reference (keys: ref, path, component, index)");
            ok = false;
        }
    }
    if (!ref || !ref->is_number_integer()) {
        _d.Error(ref ? ptr / "ref" : ptr.Text(),
                 "a reference needs \"ref\": the id of an object in this file");
        return false;
    }
    auto it = _ids.find(ref->get<int64_t>());
    if (it == _ids.end()) {
        _d.Error(ptr / "ref", "dangling reference: no object in this file has id " + ref->dump());
        return false;
    }
    node = it->second.node;
    // The path starts at the object with the id, which is how a reference gets inside a nested
    // template or a model.
    if (path) {
        node = WalkPath(node, *path, ptr / "path");
        if (node < 0) return false;
    }
    return ok;
}

// `want` is the type the field holds. A named "component" chooses what to point at and is checked
// against it; without one, the field's own type decides what is looked for on the object.
bool TemplateReader::ResolveRef(const Json& j, const JsonPlace& ptr, std::type_index want, RefValue& out,
                                Diagnostics&) {
    int node, index;
    const Json* component;
    if (!ResolveNodeRef(j, ptr, node, component, index)) return false;
    const JsonPlace componentPtr(ptr, "component");
    auto& registry = TypeRegistry::Instance();
    const bool wantsObject = want == typeid(GameObject) || want == typeid(Object);
    const TypeInfo* wantInfo = registry.Find(want);
    auto wantName = [&] { return TypeNameOf(want); };

    // The registered type of the node's transform (a transform component, or plain Transform).
    auto transformType = [&]() -> const TypeInfo* {
        for (auto& c : _data->nodes[size_t(node)].components)
            if (IsTransformType(c.type)) return c.type;
        return TransformType();
    };
    // Object accepts everything, and testing it first matters because it may be unregistered,
    // leaving `wantInfo` null. A GameObject field is turned away before this is called, and for
    // other types the check below guarantees `wantInfo`.
    auto fits = [&](const TypeInfo* actual) {
        return want == typeid(Object) || (actual && actual->IsA(*wantInfo));
    };

    // A field of a type the registry does not know could not be checked against what the
    // reference names, so it is refused rather than left empty when the objects are made.
    if (!wantsObject && !wantInfo) {
        _d.Error(ptr, "references to " + wantName() + " are not possible: the type is not registered");
        return false;
    }
    if (component) {
        const TypeInfo* info = component->is_string() ? registry.Find(component->str()) : nullptr;
        if (!info || !info->isComponent) {
            _d.Error(componentPtr, "unknown component type " + detail::Describe(*component));
            return false;
        }
        if (want == typeid(GameObject)) {
            _d.Error(componentPtr, "this field takes a GameObject; leave out \"component\"");
            return false;
        }
        // Transforms are stored without a component index, as an object has just one. Naming plain
        // Transform also matches a derived transform, but naming a derived type fails on an object
        // with a plain Transform.
        if (IsTransformType(info)) {
            const TypeInfo* actual = transformType();
            if (!actual || !actual->IsA(*info)) {
                _d.Error(componentPtr, NodeName(node) + " has no " + info->name);
                return false;
            }
            if (!fits(actual)) {
                _d.Error(componentPtr, "this field takes a " + wantName() + ", not a " + actual->name);
                return false;
            }
            out.kind = RefValue::Kind::Transform;
            out.node = node;
            return true;
        }
        int k = FindComponent(node, *info, index);
        if (k < 0) {
            _d.Error(componentPtr, "dangling reference: " + NodeName(node) + " has no " + info->name +
                                       " component" + (index > 0 ? " number " + std::to_string(index) : ""));
            return false;
        }
        // The check uses the type of the component that was found, not the name in the file. A
        // reference may name a base type and still fit a field of the derived type if the found
        // component is one.
        const TypeInfo* actual = _data->nodes[size_t(node)].components[size_t(k)].type;
        if (!fits(actual)) {
            _d.Error(componentPtr, "this field takes a " + wantName() + ", not a " + actual->name);
            return false;
        }
        out.kind = RefValue::Kind::Component;
        out.node = node;
        out.component = k;
        return true;
    }

    if (wantsObject) {
        out.kind = RefValue::Kind::GameObject;
        out.node = node;
        return true;
    }
    if (IsTransformType(wantInfo)) {
        const TypeInfo* actual = transformType();
        if (!actual || !actual->IsA(*wantInfo)) {
            _d.Error(ptr, "dangling reference: " + NodeName(node) + " has no " + wantInfo->name);
            return false;
        }
        out.kind = RefValue::Kind::Transform;
        out.node = node;
        return true;
    }
    // With no component named, "index" counts among the components that fit the field's type.
    int k = FindComponent(node, *wantInfo, index);
    if (k < 0) {
        _d.Error(ptr, "dangling reference: " + NodeName(node) + " has no " + wantInfo->name + " component");
        return false;
    }
    out.kind = RefValue::Kind::Component;
    out.node = node;
    out.component = k;
    return true;
}

// Resolves the target of an event call and also reports in `type` the actual registered type
// behind it. The component may be named beside the target or inside it, but not in both places.
bool TemplateReader::ResolveTarget(const Json& target, const JsonPlace& ptr, const Json* component,
                                   const JsonPlace& componentPtr, RefValue& out, const TypeInfo*& type,
                                   Diagnostics&) {
    int node, index;
    const Json* inner;
    if (!ResolveNodeRef(target, ptr, node, inner, index)) return false;
    const JsonPlace innerPtr(ptr, "component");
    if (component && inner) {
        _d.Error(innerPtr, "give the component once, beside \"target\"");
        return false;
    }
    const Json* c = component ? component : inner;
    const JsonPlace& cptr = component ? componentPtr : innerPtr;
    auto& registry = TypeRegistry::Instance();
    // Here a null component counts as not given, and the call goes to the GameObject itself.
    // ResolveRef differs: it reports a null component as an unknown type.
    if (!c || c->is_null()) {
        out.kind = RefValue::Kind::GameObject;
        out.node = node;
        type = registry.Find(typeid(GameObject));
        if (!type) {
            _d.Error(ptr, "GameObject methods are not registered (RegisterCoreTypes)");
            return false;
        }
        return true;
    }
    const TypeInfo* info = c->is_string() ? registry.Find(c->str()) : nullptr;
    if (!info || !info->isComponent) {
        _d.Error(cptr, "unknown component type " + detail::Describe(*c));
        return false;
    }
    if (IsTransformType(info)) {
        // Begins with plain Transform and is replaced if the object carries a derived one, so
        // `type` becomes the most specific transform type the object has.
        const TypeInfo* actual = TransformType();
        for (auto& comp : _data->nodes[size_t(node)].components)
            if (IsTransformType(comp.type)) actual = comp.type;
        if (!actual->IsA(*info)) {
            _d.Error(cptr, NodeName(node) + " has no " + info->name);
            return false;
        }
        out.kind = RefValue::Kind::Transform;
        out.node = node;
        type = actual;
        return true;
    }
    int k = FindComponent(node, *info, index);
    if (k < 0) {
        _d.Error(cptr, "dangling reference: " + NodeName(node) + " has no " + info->name + " component");
        return false;
    }
    out.kind = RefValue::Kind::Component;
    out.node = node;
    out.component = k;
    type = _data->nodes[size_t(node)].components[size_t(k)].type;
    return true;
}

} // namespace engine::detail

namespace engine {

// Replaces the source for later model requests. A reader that already holds a model's document
// goes on using it, because its cache is consulted before the source is called.
void SetModelSource(ModelSource source) {
    detail::TheModelSource() = std::move(source);
}

const ModelSource& GetModelSource() {
    return detail::TheModelSource();
}

} // namespace engine
