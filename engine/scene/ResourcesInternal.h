// The part of Resources that the template reader uses to load nested templates, with the
// chain of templates being loaded so that a template that contains itself is caught.
// Internal to engine/scene.
#pragma once

#include "engine/scene/JsonSupport.h"
#include "engine/scene/Template.h"

#include <memory>
#include <string_view>

namespace engine::detail {

/// Loads a template to be nested (copied) into another, at nesting depth `depth` (the levels
/// of objects above the instance). On failure returns nullptr and adds the errors to `outer`
/// (the nested file's own errors, then one at `ptr`).
std::shared_ptr<const Template> LoadNestedTemplate(std::string_view path, Diagnostics& outer,
                                                   const std::string& ptr, int depth = 0);

/// True when asset is a template whose file is being read right now.
bool IsTemplateBeingRead(const void* asset);

/// A relative path that stays inside the folder it is joined to (no "..", not absolute).
bool IsInsideRoot(std::string_view path);

/// Checks a resource path ("Levels/Level_7"): relative, no "..", no extension. Sets error.
bool CheckResourcePath(std::string_view path, std::string& error);

} // namespace engine::detail
