// Selectable: the base of UI controls that react to the pointer (Button, Slider). It tracks
// whether the pointer is over it and pressing it, and shows the state on its target graphic:
// a colour tint cross-faded over fadeDuration (unscaled time), or a sprite swap. A control is
// interactable when its own switch and every canvas group above allow it.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

#include <memory>

namespace engine {

class Graphic;
class Image;
class Sprite;

CC_ENUM(SelectableTransition, None, ColorTint, SpriteSwap, Animation);

/// The tint for each state of a control.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color(245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f);
    Color pressedColor = Color(200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f);
    Color selectedColor = Color(245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f);
    Color disabledColor = Color(200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f);
    /// Multiplies the state colours (1..5).
    float colorMultiplier = 1.0f;
    /// Seconds of a change between states.
    float fadeDuration = 0.1f;
};

/// The sprites shown for each state with SpriteSwap (none = the image's own sprite).
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

class Selectable : public MonoBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    /// Whether the control takes input at all.
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    /// The graphic that shows the state; the control's own graphic when not set.
    Ref<Graphic> targetGraphic;

    /// interactable, and no canvas group above switches interaction off.
    bool IsInteractable() const;
    /// The target graphic as an image (nullptr when it is another graphic or none).
    Image* image() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return _pointerInside; }
    bool isPointerDown() const { return _pointerDown; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Shows the current state (instantly, or fading over colors.fadeDuration).
    void ApplyState(bool instant);

private:
    bool _pointerInside = false, _pointerDown = false;
    bool _applied = false;
    SelectionState _appliedState = SelectionState::Normal;
};

} // namespace engine
