// Graphic: the base of UI elements that draw (Image, Text). It has a colour, a raycast-target
// switch (whether pointer hits stop at it) and a tint that selectables cross-fade (the
// button's press colour), kept apart from the colour that game code sets.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;
namespace detail {
void AdvanceCrossFades();
}
struct UiMesh;
struct UiMeshContext;

class Graphic : public Behaviour {
public:
    /// Multiplies the sprite or glyph colours; its alpha fades the element.
    Color color = Color::white();
    /// Whether pointer hits stop at this element (even when fully transparent).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    /// The nearest enabled canvas above (or on) the element; nullptr outside any canvas.
    Canvas* canvas() const;

    /// The cross-fade tint, multiplied with color when drawing.
    Color tint() const { return _tint; }
    /// Fades the tint to target over duration seconds (unscaled time when ignoreTimeScale);
    /// without useAlpha the tint's alpha stays.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    /// color × tint.
    Color drawColor() const { return color * _tint; }

    /// Whether a screen point hits the element: inside its rectangle, with every canvas group
    /// above letting raycasts through.
    virtual bool Raycast(Vector2 screenPoint) const;
    /// Builds the element's triangles in local space. Engine use (the UI renderer and tests).
    virtual void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) const = 0;
    /// Sizes the rectangle to the content's own size (a sprite's pixels, a text's extent).
    virtual void SetNativeSize() {}

    /// Draw order among the graphics of its canvas in the last UI pass; -1 when that pass
    /// did not include it (inactive, disabled, outside a canvas).
    int depth() const { return _depthPass == s_pass ? _depth : -1; }

    // Engine use: a UI pass starts, and numbers the graphics it includes.
    static void BeginPass() { ++s_pass; }
    void SetDepth(int d) {
        _depth = d;
        _depthPass = s_pass;
    }
    /// Moves the fade on; false once it has ended.
    bool AdvanceCrossFade(float deltaTime, float unscaledDeltaTime);

protected:
    void Awake() override;

private:
    Color _tint = Color::white();
    Color _fadeFrom = Color::white(), _fadeTo = Color::white();
    float _fadeDuration = 0.0f, _fadeElapsed = 0.0f;
    bool _fading = false, _fadeUnscaled = true;
    bool _listed = false; ///< in the list of running fades
    friend void detail::AdvanceCrossFades();
    int _depth = -1;
    int _depthPass = -1;
    static inline int s_pass = 0;
};

namespace detail {
/// Moves every running colour fade on by this frame's time (the UI system calls it).
void AdvanceCrossFades();
} // namespace detail

} // namespace engine
