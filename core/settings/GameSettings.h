// GameSettings: the toolkit's ready-made settings panel, a singleton manager. The settings
// button slides the panel into view (its anchored y, 0.25 s); three switches on it turn the
// music, the sound effects and vibration on and off, each changing SaveData at once,
// applying it to the AudioManager and saving the game. The panel closes by itself 3 seconds
// after it opens. The settings button stays hidden until InitializeSettings.
//
// Panel states: closed, opening (clicks on the settings button ignored), open, closing
// (ignored too). The switches work in every state and do not postpone the automatic close.
#pragma once

#include "core/settings/Toggle.h"
#include "core/singletons/Singleton.h"

namespace engine {
class RectTransform;
}

namespace Quellin::Systems {

class GameSettings final : public Core::Singletons::Singleton<GameSettings> {
public:
    /// Seconds of one slide, and from the opening click to the automatic close.
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr float kAutoCloseSeconds = 3.0f;

    engine::Ref<engine::Button> _settingButton;
    /// The panel, authored at its open position.
    engine::Ref<engine::RectTransform> _settingPanel;
    Toggle _musicToggle;
    Toggle _sfxToggle;
    Toggle _hapticToggle;
    /// The panel's open anchored y (canvas units); closed it sits at -_posY.
    float _posY = 0.0f;
    /// The panel is open or opening.
    bool _toggle = false;
    /// No slide runs: the settings button is heard.
    bool _canToggle = true;

    void Init() override;
    /// Shows the settings button.
    void InitializeSettings();
    /// Slides the panel out and cancels the automatic close.
    void ClosePanel();

    // The buttons' handlers.
    void TogglePanel();
    void LoadSettings();
    void ToggleMusic();
    void ToggleSFX();
    void ToggleHaptic();

private:
    void Slide(float y);
    void Click();
};

} // namespace Quellin::Systems
