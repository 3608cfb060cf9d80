// ModelSource: how template files copy a model's nodes in. An object with
// `"model": "Models/Car"` gets the model's root nodes as children; with
// `"model": {"path": "Models/Car", "node": "WheelFL"}` the object itself takes that node's
// components and children (its own name and transform stay). The render module supplies the
// source (it reads the model files); the scene module only asks it for the objects.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct ModelSourceResult {
    bool ok = false;
    /// The error is about the node name (reported at "node"), not the model path.
    bool badNode = false;
    /// On success: one object in the template file format (name, transform, components,
    /// children) standing for the whole model or the chosen node.
    std::string objectJson;
    /// On failure: what is wrong, naming the model and its file.
    std::string error;
};

/// path: the model's resource path; node: a node name, or "" for the whole model.
using ModelSource = std::function<ModelSourceResult(const std::string& path, const std::string& node)>;

/// Installs (or, with an empty function, removes) the source template files use.
void SetModelSource(ModelSource source);
const ModelSource& GetModelSource();

} // namespace engine
