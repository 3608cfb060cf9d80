// Internal helpers of the GL back end's files (no GL headers here).
#pragma once

#include <string>

namespace engine::gl {
/// Compiles and links a vertex and a fragment shader into a program. 0 on failure, with the
/// driver's message in error.
unsigned int LinkProgram(const char* vertexSource, const char* fragmentSource, std::string* error);
/// Declares the RenderVertex attributes on the bound vertex array and array buffer.
void SetVertexLayout();
} // namespace engine::gl
