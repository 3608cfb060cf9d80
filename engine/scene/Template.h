// Template: a parsed and validated tree of objects (a "prefab", or the contents of a scene),
// ready to be instantiated any number of times. Templates come from JSON files under
// assets/resources (Resources::Load), from scene files (SceneManager) or from live objects
// (Instantiate(GameObject*) captures the object first). The file format is described in
// assets/FORMAT.md.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

namespace detail {
struct TemplateData;
}

class Template {
public:
    Template();
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    /// Parses a template from JSON text. `label` names the source in error messages (a file
    /// path or a description). Nested templates are loaded through Resources. Returns nullptr
    /// and fills `error` (one line per problem, each naming the file and the JSON location)
    /// when the text is malformed or does not match the registered types.
    static std::shared_ptr<Template> Parse(std::string_view json, std::string_view label, std::string& error);
    /// Captures a live object tree (every registered component and its serialised fields).
    /// References to objects outside the tree are kept as they are.
    static std::shared_ptr<Template> Capture(const GameObject& root);

    /// The resource path ("Levels/Level_7") or the label it was parsed from.
    const std::string& path() const;
    /// False for a template whose load failed or has not finished (see Resources::Load).
    bool valid() const { return _data != nullptr; }
    /// Number of objects it creates.
    int objectCount() const;
    /// Name of the (first) root object; "" when empty.
    std::string rootName() const;

    /// Writes the template back as JSON in the file format (ids 1..n in hierarchy order).
    /// References to objects outside the template are written as null.
    std::string ToJson() const;

    // Engine use.
    const detail::TemplateData* data() const { return _data.get(); }
    void SetData(std::shared_ptr<const detail::TemplateData> data);

private:
    std::shared_ptr<const detail::TemplateData> _data;
};

/// JSON text (the template format) of a live object tree; see Template::Capture.
std::string ObjectToJson(const GameObject& root);

} // namespace engine
