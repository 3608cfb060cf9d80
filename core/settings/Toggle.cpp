/*
 * Binds a switch's button to its handler and swaps its picture.
 */
#include "core/settings/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Quellin::Systems {

void Toggle::AddListener(std::function<void()> call) {
    if (!_button) return;
    _button->onClick.RemoveAllListeners();
    _button->onClick.AddListener(std::move(call));
    // Until this lookup has filled _spriteImage, SetState has no image to change and does nothing.
    _spriteImage = engine::Ref<engine::Image>(_button->GetComponent<engine::Image>());
}

void Toggle::SetState(bool on) {
    if (_spriteImage) _spriteImage->sprite = on ? _onSprite : _offSprite;
}

} // namespace Quellin::Systems
