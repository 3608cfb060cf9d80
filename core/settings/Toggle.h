// Toggle: one switch of the toolkit's settings panel: a button whose image shows an on or an
// off picture. A plain record of GameSettings, not a component.
#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <memory>

namespace engine {
class Button;
class Image;
class Sprite;
} // namespace engine

namespace Quellin::Systems {

class Toggle {
public:
    engine::Ref<engine::Button> _button;
    /// Shown while the setting is on.
    std::shared_ptr<engine::Sprite> _onSprite;
    /// Shown while the setting is off.
    std::shared_ptr<engine::Sprite> _offSprite;
    /// The button's own image, looked up by AddListener.
    engine::Ref<engine::Image> _spriteImage;

    /// Makes call the button's only code listener and takes the button's image.
    void AddListener(std::function<void()> call);
    /// Shows the on picture when on, else the off picture.
    void SetState(bool on);
};

} // namespace Quellin::Systems
