/*
 * Enters the UI layer into the type registry: its enums, its records and its components, each
 * under a string name together with the fields and methods listed for it. One function does all of
 * this in a single pass over TypeRegistry::Instance(). Enums come first, then records, then
 * components, and a base such as Graphic, Selectable or Collider2D is entered ahead of the types
 * that name it as their base. Some entries point straight at a data member that also has a setter,
 * so a write through them runs no setter, and the component has to cope with that by itself.
 */
#include "engine/core/TypeRegistry.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// RectTransform names this function as a friend, which is what allows the pointers to its private
// layout fields below. A change of name, signature or namespace here has to be made in that friend
// declaration too.
void RegisterUiTypes() {
    auto& r = TypeRegistry::Instance();

    r.Enum<CanvasRenderMode>("CanvasRenderMode");
    r.Enum<ScaleMode>("ScaleMode");
    r.Enum<ScreenMatchMode>("ScreenMatchMode");
    r.Enum<ImageType>("ImageType");
    r.Enum<FillMethod>("FillMethod");
    r.Enum<FontStyle>("FontStyle");
    r.Enum<TextAnchor>("TextAnchor");
    r.Enum<HorizontalWrapMode>("HorizontalWrapMode");
    r.Enum<VerticalWrapMode>("VerticalWrapMode");
    // The registered name differs from the C++ one here: SelectableTransition is entered as
    // "Transition". The string is separate from the type, so renaming the enum leaves it as it is.
    r.Enum<SelectableTransition>("Transition");
    r.Enum<Slider::Direction>("Slider.Direction");
    r.Enum<EventTriggerType>("EventTriggerType");
    r.Enum<RigidbodyType2D>("RigidbodyType2D");

    // Selectable::ApplyState reads this block for ColorTint: one colour per state, scaled by
    // colorMultiplier and faded in over fadeDuration.
    r.Record<ColorBlock>("ColorBlock")
        .CC_FIELD(ColorBlock, normalColor)
        .CC_FIELD(ColorBlock, highlightedColor)
        .CC_FIELD(ColorBlock, pressedColor)
        .CC_FIELD(ColorBlock, selectedColor)
        .CC_FIELD(ColorBlock, disabledColor)
        .CC_FIELD(ColorBlock, colorMultiplier)
        .CC_FIELD(ColorBlock, fadeDuration);
    // There is no sprite for the normal state, because ApplyState clears the override then and the
    // image shows its own sprite again.
    r.Record<SpriteState>("SpriteState")
        .CC_FIELD(SpriteState, highlightedSprite)
        .CC_FIELD(SpriteState, pressedSprite)
        .CC_FIELD(SpriteState, selectedSprite)
        .CC_FIELD(SpriteState, disabledSprite);
    {
        // Kept in a local because the callback is added to the same record by a separate helper
        // call instead of by chaining.
        auto entry =
            r.Record<EventTrigger::Entry>("EventTrigger.Entry").CC_FIELD(EventTrigger::Entry, eventID);
        RegisterEventListField(entry, "callback", &EventTrigger::Entry::callback);
    }

    // These writes skip the setters, so the next Resolve settles them by comparing with the values
    // of the last one. With both anchors at (0, 0) in a 200 by 100 parent whose pivot is its
    // centre, the reference point is (-100, -50); writing anchoredPosition (10, 0) then puts the
    // local position at (-90, -50). The _sync fields are left out since they are only that
    // comparison's memory.
    r.Component<RectTransform, Transform>("RectTransform")
        .Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("sizeDelta", &RectTransform::_sizeDelta)
        .Field("pivot", &RectTransform::_pivot);
    r.Component<Canvas, Behaviour>("Canvas")
        .CC_FIELD(Canvas, renderMode)
        .CC_FIELD(Canvas, sortingOrder)
        .CC_FIELD(Canvas, overrideSorting)
        .CC_FIELD(Canvas, pixelPerfect);
    r.Component<CanvasScaler, Behaviour>("CanvasScaler")
        .CC_FIELD(CanvasScaler, uiScaleMode)
        .CC_FIELD(CanvasScaler, referenceResolution)
        .CC_FIELD(CanvasScaler, screenMatchMode)
        .CC_FIELD(CanvasScaler, matchWidthOrHeight)
        .CC_FIELD(CanvasScaler, scaleFactor)
        .CC_FIELD(CanvasScaler, referencePixelsPerUnit);
    r.Component<CanvasGroup, Behaviour>("CanvasGroup")
        .CC_FIELD(CanvasGroup, alpha)
        .CC_FIELD(CanvasGroup, interactable)
        .CC_FIELD(CanvasGroup, blocksRaycasts)
        .CC_FIELD(CanvasGroup, ignoreParentGroups);
    r.Component<GraphicRaycaster, Behaviour>("GraphicRaycaster")
        .CC_FIELD(GraphicRaycaster, ignoreReversedGraphics);

    r.Component<Graphic, Behaviour>("Graphic").CC_FIELD(Graphic, color).CC_FIELD(Graphic, raycastTarget);
    // overrideSprite has no entry: Selectable sets and clears it at run time on top of the
    // registered sprite.
    r.Component<Image, Graphic>("Image")
        .CC_FIELD(Image, sprite)
        .CC_FIELD(Image, type)
        .CC_FIELD(Image, preserveAspect)
        .CC_FIELD(Image, fillCenter)
        .CC_FIELD(Image, fillMethod)
        .CC_FIELD(Image, fillAmount)
        .CC_FIELD(Image, fillClockwise)
        .CC_FIELD(Image, fillOrigin)
        .CC_FIELD(Image, pixelsPerUnitMultiplier)
        .Method("SetNativeSize", &Image::SetNativeSize);
    r.Component<UiParticles, Graphic>("UiParticles")
        .CC_FIELD(UiParticles, count)
        .CC_FIELD(UiParticles, lifetime)
        .CC_FIELD(UiParticles, lifetimeRandomness)
        .CC_FIELD(UiParticles, speed)
        .CC_FIELD(UiParticles, speedRandomness)
        .CC_FIELD(UiParticles, direction)
        .CC_FIELD(UiParticles, spread)
        .CC_FIELD(UiParticles, gravity)
        .CC_FIELD(UiParticles, drag)
        .CC_FIELD(UiParticles, size)
        .CC_FIELD(UiParticles, sizeRandomness)
        .CC_FIELD(UiParticles, spin)
        .CC_FIELD(UiParticles, tumble)
        .CC_FIELD(UiParticles, fadeOut)
        .CC_FIELD(UiParticles, emitFrom)
        .CC_FIELD(UiParticles, emitTo)
        .CC_FIELD(UiParticles, colors)
        .CC_FIELD(UiParticles, randomSeed)
        .CC_FIELD(UiParticles, playOnEnable)
        .Method("Play", &UiParticles::Play)
        .Method("Clear", &UiParticles::Clear);
    r.Component<Text, Graphic>("Text")
        .CC_FIELD(Text, text)
        .CC_FIELD(Text, fontSize)
        .CC_FIELD(Text, fontStyle)
        .CC_FIELD(Text, alignment)
        .CC_FIELD(Text, lineSpacing)
        .CC_FIELD(Text, supportRichText)
        .CC_FIELD(Text, horizontalOverflow)
        .CC_FIELD(Text, verticalOverflow)
        .CC_FIELD(Text, resizeTextForBestFit)
        .CC_FIELD(Text, resizeTextMinSize)
        .CC_FIELD(Text, resizeTextMaxSize);

    // Writing interactable here notifies nobody; Selectable::Update finds the changed state on its
    // next run. New colors, transition or spriteState values do not change the state by
    // themselves, so they show only when the state is next applied. The pointer flags are run-time
    // state and stay unregistered.
    r.Component<Selectable, MonoBehaviour>("Selectable")
        .CC_FIELD(Selectable, interactable)
        .CC_FIELD(Selectable, transition)
        .CC_FIELD(Selectable, colors)
        .CC_FIELD(Selectable, spriteState)
        .CC_FIELD(Selectable, targetGraphic);
    r.Component<Button, Selectable>("Button").CC_FIELD(Button, onClick).Method("Press", &Button::Press);
    {
        // The local lets the event list be added after the chained fields, and the braces keep its
        // name out of the rest of the function.
        auto slider = r.Component<Slider, Selectable>("Slider");
        slider.CC_FIELD(Slider, fillRect)
            .CC_FIELD(Slider, handleRect)
            .CC_FIELD(Slider, direction)
            .CC_FIELD(Slider, minValue)
            .CC_FIELD(Slider, maxValue)
            .CC_FIELD(Slider, wholeNumbers)
            .Field("value", &Slider::_value)
            .Method("set_value", &Slider::SetValue);
        // Takes the same helper as the callback of EventTrigger.Entry, whereas Button's onClick
        // above goes through CC_FIELD.
        RegisterEventListField(slider, "onValueChanged", &Slider::onValueChanged);
    }

    r.Component<EventSystem, Behaviour>("EventSystem").CC_FIELD(EventSystem, pixelDragThreshold);
    r.Component<EventTrigger, MonoBehaviour>("EventTrigger").CC_FIELD(EventTrigger, triggers);

    r.Component<Collider2D, Behaviour>("Collider2D")
        .CC_FIELD(Collider2D, isTrigger)
        .CC_FIELD(Collider2D, offset);
    r.Component<BoxCollider2D, Collider2D>("BoxCollider2D").CC_FIELD(BoxCollider2D, size);
    r.Component<Rigidbody2D, Component>("Rigidbody2D")
        .CC_FIELD(Rigidbody2D, bodyType)
        .CC_FIELD(Rigidbody2D, simulated);
}

} // namespace engine
