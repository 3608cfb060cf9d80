// UI_Utility: one-line conveniences on UI elements and 2D sprites: switching an element's
// object on or off, and setting an image's alpha while keeping its colour. A null element is
// ignored.
#pragma once

namespace engine {
class SpriteRenderer;
class Image;
class Button;
class Text;
} // namespace engine

class UI_Utility {
public:
    UI_Utility() = delete;

    /// Activates or deactivates the element's game object.
    static void SetActive(engine::SpriteRenderer* spriteRenderer, bool value);
    static void SetActive(engine::Image* image, bool value);
    static void SetActive(engine::Button* button, bool value);
    static void SetActive(engine::Text* text, bool value);
    /// The image's alpha becomes value (0..1); red, green and blue stay.
    static void SetAlpha(engine::Image* image, float value);
};

namespace Quellin::Utils {
using ::UI_Utility;
}
