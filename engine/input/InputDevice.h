// InputDevice: a back end that turns a platform's events into InputState changes (the SDL
// back end, made by the input platform module). Internal to engine/input.
#pragma once

#include <memory>
#include <string>

namespace engine {

class InputDevice {
public:
    virtual ~InputDevice() = default;
    /// Starts the device's event sources. False (logged) when events cannot start; missing
    /// controllers only log a warning.
    virtual bool Open() = 0;
    /// Closes what Open started.
    virtual void Close() = 0;
    /// Polls every pending event into the input state and forwards it to the listeners.
    virtual void Poll() = 0;
    /// Rumbles every open controller at full strength for milliseconds; true when one did.
    virtual bool Rumble(int milliseconds) = 0;
    /// Handles one platform event (an SDL_Event); Poll calls it, tests may too.
    virtual void Handle(const void* event) = 0;
};

/// The SDL back end, from the input platform module (not yet opened); nullptr with *error
/// set when the module is missing.
std::unique_ptr<InputDevice> CreateSdlInputDevice(std::string* error);

} // namespace engine
