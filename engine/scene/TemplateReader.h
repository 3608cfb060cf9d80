// TemplateReader: turns a parsed template or scene document into TemplateData. It works in
// two passes over the file: the first builds the object tree (plain objects, copies of
// nested templates with their structural overrides applied, component entries), so that
// the second can read field values and resolve every reference, forward ones included,
// against the finished tree. Internal to engine/scene.
#pragma once

#include "engine/scene/ValueCodec.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace engine::detail {

/// The deepest object nesting one load may build (a template's own levels plus those of the
/// templates it nests): far beyond any level, and it keeps the reader's recursion shallow.
constexpr int kMaxObjectDepth = 256;
/// The most objects one load may create (one template with everything it nests, or one
/// scene). The biggest shipped level has under a hundred; nested templates multiply, and ten
/// instances a level over seven levels would be ten million.
constexpr size_t kMaxObjectsPerLoad = 100000;

class TemplateReader : public RefResolver {
public:
    /// `path` is the resource path (or label) stored in the result; errors go to `d`.
    /// `baseDepth`: the nesting depth of the instance that nests this file (0 at the top).
    TemplateReader(std::string path, Diagnostics& d, int baseDepth = 0);

    /// A template file: one root object at the top level.
    std::shared_ptr<TemplateData> ReadTemplate(const Json& doc);
    /// A scene file: {"objects": [root objects]}.
    std::shared_ptr<TemplateData> ReadScene(const Json& doc);

    bool ResolveRef(const Json& j, const JsonPlace& ptr, std::type_index want, RefValue& out,
                    Diagnostics& d) override;
    bool ResolveTarget(const Json& target, const JsonPlace& ptr, const Json* component,
                       const JsonPlace& componentPtr, RefValue& out, const TypeInfo*& type,
                       Diagnostics& d) override;

private:
    struct PendingFields {
        int node;
        int component;
        const Json* fields;
        std::string ptr;
        bool merge; ///< an override: put over the nested template's values
    };

    /// depth: 1 for a root object, 2 for its children, ...
    int ReadNode(const Json& j, const JsonPlace& at, int parent, int depth);
    int ReadInstance(const Json& j, const JsonPlace& at, int parent, int depth);
    /// Reads j, the value of `key` in the object at `at`. False when key is not a common key.
    bool ReadCommon(const Json& j, const JsonPlace& at, std::string_view key, TemplateNode& node);
    void ReadTransform(const Json& j, const JsonPlace& at, TemplateNode& node);
    /// A component or child index: an integer 0..2^31-1 (read as 64 bits, so that a huge one
    /// is refused rather than wrapped). False with an error otherwise.
    bool ReadIndex(const Json& j, const std::string& ptr, int& out);
    /// False (with one error naming the count) when adding `more` objects passes the limit.
    bool RoomFor(size_t more, const std::string& ptr);
    void ReadComponents(const Json& list, const JsonPlace& ptr, int node);
    void ReadOverride(const Json& j, const std::string& ptr, int instanceRoot);
    /// Copies a model's objects in under (or onto) node: the "model" key.
    void ReadModel(const Json& j, const std::string& ptr, int node, int depth);
    struct IdEntry {
        int node;
        const Json* object; ///< the object that has the id, for messages
    };
    /// Registers the id `j` of `object` (read as node), at `objectAt`.
    bool RegisterId(const Json& j, const JsonPlace& objectAt, int node, const Json& object);
    /// Where the object of an id is, for a message: its JSON pointer, or its object path.
    std::string PlaceOfObject(const IdEntry& entry) const;
    void ReadPendingFields();
    std::shared_ptr<TemplateData> Finish();

    int AddNode(TemplateNode node, int parent);
    /// Walks a "a/b/c" path of child names from node; -1 (with an error) when a step is missing.
    int WalkPath(int node, const Json& path, const std::string& ptr);
    /// The index-th component of node whose type is (or derives from) `type`; -1 when none.
    int FindComponent(int node, const TypeInfo& type, int index) const;
    bool ResolveNodeRef(const Json& j, const JsonPlace& ptr, int& node, const Json*& component, int& index);
    std::string NodeName(int node) const;

    std::string _path;
    Diagnostics& _d;
    int _baseDepth = 0;
    /// Set at the first object past a limit: the rest of the file is not read.
    bool _stopped = false;
    std::shared_ptr<TemplateData> _data;
    /// The document being read (its top value), in which ids' objects are looked up.
    const Json* _top = nullptr;
    std::unordered_map<int64_t, IdEntry> _ids;
    std::vector<PendingFields> _pending;
    /// Nested templates that failed to load in this file (each is read once).
    std::unordered_set<std::string> _failedTemplates;
    /// The objects models contributed, kept while their fields are pending.
    std::vector<std::unique_ptr<JsonDocument>> _modelObjects;
    /// The same documents by model path and node ("path\nnode"), each read once per file.
    std::unordered_map<std::string, const JsonDocument*> _modelObjectsByNode;
    ReadOptions _options;
};

} // namespace engine::detail
