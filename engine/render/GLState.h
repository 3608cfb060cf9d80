// Internal helpers shared by the GL back end's files (no GL headers here).
#pragma once

namespace engine::gl {
/// Declares the RenderVertex attributes on the bound vertex array and array buffer.
void SetVertexLayout();
} // namespace engine::gl
