// FadeSystem: darkens the screen with a full-screen panel and clears it again, so that a
// change behind it (objects switched on and off, a callback's work) happens out of sight.
// While the screen is covered the panel swallows touches (its raycast target is on). A
// singleton manager of the toolkit, on a UI object that carries the panel image or has it
// below.
//
// Fades tween the panel's alpha with the default curve (out-quad) on game time: a paused
// game clock holds them. Every fade starts from the alpha of the moment; a fade started while
// another runs does not stop it, and both drive the alpha.
#pragma once

#include "core/singletons/Singleton.h"

#include <functional>

namespace engine {
class GameObject;
class Image;
} // namespace engine

/// The toolkit's parameterless callback.
using Callback = std::function<void()>;

class FadeSystem final : public Quellin::Core::Singletons::Singleton<FadeSystem> {
public:
    /// Seconds the splash waits before it clears the screen.
    static constexpr float kSplashDelay = 0.25f;
    /// Seconds a Fade stays dark when no interval is given.
    static constexpr float kDefaultInterval = 0.5f;

    /// The full-screen panel; without one, the first image on this object or below it.
    engine::Ref<engine::Image> _panel;
    /// Seconds of one half of a fade, darkening or clearing (the editor offers 0.2..1).
    float _fadeSpeed = 1.0f;

    /// Registers, finds the panel and makes it clear (alpha 0, colour kept).
    void Init() override;
    /// Clears the panel after kSplashDelay, then lets touches through.
    void Splash();
    /// Darkens; switches turnOff off and turnOn on (either may be null); stays dark for
    /// interval seconds; clears, then lets touches through.
    void Fade(engine::GameObject* turnOff = nullptr, engine::GameObject* turnOn = nullptr,
              float interval = kDefaultInterval);
    /// Darkens, runs action, stays dark for interval seconds, clears, lets touches through.
    void Fade(Callback action, float interval = kDefaultInterval);
    /// Blocks touches and darkens, then runs action; the screen stays dark and blocking until
    /// a later FadeOut or Fade clears it.
    void FadeIn(Callback action = {});
    /// Clears, runs action, then lets touches through.
    void FadeOut(Callback action = {});

    /// The panel's alpha now (0 clear, 1 covered); 0 without a panel.
    float alpha() const;
    /// The panel swallows touches.
    bool blocking() const;

private:
    void SetBlocking(bool on);
    void FadeThrough(Callback atDark, float interval);
    /// Event-list forms without arguments.
    void FadeInPlain() { FadeIn(); }
    void FadeOutPlain() { FadeOut(); }
    friend void RegisterFadeTypes();
};
