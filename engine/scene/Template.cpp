/*
 * Builds a Template from JSON text and answers simple questions about it: Parse has the text read
 * into a TemplateData tree and stores it with SetData, and the accessors read that tree or return
 * empty values while there is none.
 */
#include "engine/scene/Template.h"

#include "engine/scene/TemplateData.h"
#include "engine/scene/TemplateReader.h"

namespace engine {

Template::Template() = default;
Template::~Template() = default;

const std::string& Template::path() const {
    // Static because a reference is returned and must outlive the call.
    static const std::string empty;
    return _data ? _data->path : empty;
}

int Template::objectCount() const {
    return _data ? int(_data->nodes.size()) : 0;
}

std::string Template::rootName() const {
    if (!_data || _data->roots.empty()) return "";
    // roots holds indices into nodes, not the nodes themselves.
    return _data->nodes[size_t(_data->roots[0])].name;
}

void Template::SetData(std::shared_ptr<const detail::TemplateData> data) {
    _data = std::move(data);
}

std::shared_ptr<Template> Template::Parse(std::string_view json, std::string_view label, std::string& error) {
    detail::Diagnostics d{std::string(label)};
    detail::JsonDocument doc;
    std::string parseError;
    if (!detail::ParseJsonText(json, doc, parseError)) {
        d.Error("", parseError);
        error = d.Text();
        return nullptr;
    }
    detail::TemplateReader reader{std::string(label), d};
    auto data = reader.ReadTemplate(doc);
    if (!data) {
        error = d.Text();
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->SetData(std::move(data));
    // Clears any message left in the caller's string by an earlier failure.
    error.clear();
    return t;
}

} // namespace engine
