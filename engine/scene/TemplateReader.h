// TemplateReader: turns a parsed template or scene document into TemplateData. It works in
// two passes over the file: the first builds the object tree (plain objects, copies of
// nested templates with their structural overrides applied, component entries), so that
// the second can read field values and resolve every reference, forward ones included,
// against the finished tree. Internal to engine/scene.
#pragma once

#include "engine/scene/ValueCodec.h"

#include <memory>
#include <unordered_map>

namespace engine::detail {

class TemplateReader : public RefResolver {
public:
    /// `path` is the resource path (or label) stored in the result; errors go to `d`.
    TemplateReader(std::string path, Diagnostics& d);

    /// A template file: one root object at the top level.
    std::shared_ptr<TemplateData> ReadTemplate(const Json& doc);
    /// A scene file: {"objects": [root objects]}.
    std::shared_ptr<TemplateData> ReadScene(const Json& doc);

    bool ResolveRef(const Json& j, const std::string& ptr, std::type_index want, RefValue& out,
                    Diagnostics& d) override;
    bool ResolveTarget(const Json& target, const std::string& ptr, const Json* component,
                       const std::string& componentPtr, RefValue& out, const TypeInfo*& type,
                       Diagnostics& d) override;

private:
    struct PendingFields {
        int node;
        int component;
        const Json* fields;
        std::string ptr;
        bool merge; ///< an override: put over the nested template's values
    };

    int ReadNode(const Json& j, const std::string& ptr, int parent);
    int ReadInstance(const Json& j, const std::string& ptr, int parent);
    bool ReadCommon(const Json& j, const std::string& ptr, const std::string& key, TemplateNode& node);
    void ReadTransform(const Json& j, const std::string& ptr, TemplateNode& node);
    void ReadComponents(const Json& list, const std::string& ptr, int node);
    void ReadOverride(const Json& j, const std::string& ptr, int instanceRoot);
    /// Copies a model's objects in under (or onto) node: the "model" key.
    void ReadModel(const Json& j, const std::string& ptr, int node);
    bool RegisterId(const Json& j, const std::string& ptr, int node);
    void ReadPendingFields();
    std::shared_ptr<TemplateData> Finish();

    int AddNode(TemplateNode node, int parent);
    /// Walks a "a/b/c" path of child names from node; -1 (with an error) when a step is missing.
    int WalkPath(int node, const Json& path, const std::string& ptr);
    /// The index-th component of node whose type is (or derives from) `type`; -1 when none.
    int FindComponent(int node, const TypeInfo& type, int index) const;
    bool ResolveNodeRef(const Json& j, const std::string& ptr, int& node, const Json*& component,
                        std::string& componentPtr, int& index);
    std::string NodeName(int node) const;

    std::string _path;
    Diagnostics& _d;
    std::shared_ptr<TemplateData> _data;
    std::unordered_map<int64_t, int> _ids;
    std::unordered_map<int64_t, std::string> _idPointers;
    std::vector<PendingFields> _pending;
    /// The objects models contributed, kept while their fields are pending.
    std::vector<std::unique_ptr<Json>> _modelObjects;
    ReadOptions _options;
};

} // namespace engine::detail
