/*
 * Switches UI elements and sprites on or off through the game object that owns them, and edits an
 * image's alpha. The typed overloads all end in one helper, which holds the null check for them.
 */
#include "core/utilities/UI_Utility.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
void SetObjectActive(engine::Component* c, bool value) {
    // The switch is thrown on the owning object, not on the component alone.
    if (c) c->gameObject()->SetActive(value);
}
} // namespace

void UI_Utility::SetActive(engine::SpriteRenderer* spriteRenderer, bool value) {
    SetObjectActive(spriteRenderer, value);
}
void UI_Utility::SetActive(engine::Image* image, bool value) {
    SetObjectActive(image, value);
}
void UI_Utility::SetActive(engine::Button* button, bool value) {
    SetObjectActive(button, value);
}
void UI_Utility::SetActive(engine::Text* text, bool value) {
    SetObjectActive(text, value);
}

void UI_Utility::SetAlpha(engine::Image* image, float value) {
    if (!image) return;
    engine::Color c = image->color;
    c.a = value;
    image->color = c;
}
