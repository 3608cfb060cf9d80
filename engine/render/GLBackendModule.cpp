// The OpenGL back end's entry point in the window platform module.
#include "engine/render/GLBackend.h"

#include <memory>
#include <string>

extern "C" engine::RenderBackend* cc_gl_backend_create(engine::Window* window, std::string* error) {
    auto gl = std::make_unique<engine::GLBackend>(*window);
    if (!gl->Init(error)) return nullptr;
    return gl.release();
}
