// The UiCheck screen (assets/scenes/UiCheck.json): loading it, and checking a picture of it
// against the rectangles its elements lay out to. Shared by the ui-check program, which
// photographs it in a window, and by the window tests, which check the photograph.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace uicheck {

/// Creates the scene's objects in the running engine (its root objects one by one, as
/// templates). False with error set when the file is missing or does not load.
bool LoadUiCheck(std::string& error);

/// One line per element that the frame does not show where and as its rectangle says; empty
/// when the frame is right. The scene must be loaded at the frame's screen size.
std::vector<std::string> CheckUiFrame(const engine::Texture& frame);

} // namespace uicheck
