// The OpenGL back end for a window, made by the window platform module. Internal to the
// render module.
#pragma once

#include <memory>
#include <string>

namespace engine {

class RenderBackend;
class Window;

/// The GL back end drawing into window, its shaders built; nullptr with *error set when they
/// cannot be built or the window module is missing.
std::unique_ptr<RenderBackend> CreateGLBackend(Window& window, std::string* error);

} // namespace engine
