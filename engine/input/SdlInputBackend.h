// The SDL back end of input: translates SDL events into InputState changes and keeps the
// game controllers open. Built into the input platform module; the engine holds it as an
// InputDevice. SDL itself is included only in the .cpp.
#pragma once

#include "engine/input/InputDevice.h"

#include <vector>

namespace engine {

class SdlInputBackend final : public InputDevice {
public:
    /// Starts SDL's event and game-controller subsystems. False (logged) when the event
    /// subsystem cannot start; controllers missing only log a warning.
    bool Open() override;
    /// Closes the controllers and stops the subsystems this back end started.
    void Close() override;
    /// Polls every pending SDL event into the input state and forwards it to the listeners.
    void Poll() override;

    /// Rumbles every open controller at full strength for milliseconds; true when one did.
    bool Rumble(int milliseconds) override;

    /// Handles one event (an SDL_Event); Poll calls it, tests may too.
    void Handle(const void* sdlEvent) override;

private:
    /// An open game controller (its SDL instance id and handle) and its left stick.
    struct Controller {
        int id;
        void* handle;
        float leftX = 0.0f, leftY = 0.0f, rightX = 0.0f, rightY = 0.0f;
    };
    void OpenController(int deviceIndex);
    void RefreshSticks();
    bool _events = false;
    bool _controllers = false;
    std::vector<Controller> _pads;
};

} // namespace engine
