// The input module's state in an engine: what is held and touched, the scripted input's
// queue and script, and the installed back end. Internal to engine/input.
#pragma once

#include "engine/input/InputDevice.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct ScriptState {
    std::vector<InputAction> queue;
    std::vector<InputStep> steps;
    size_t next = 0;
    bool started = false;
    int frame = 0;
    double startTime = 0.0;
    /// Bumped by RunScript and StopScript, so a step that replaces the script ends the loop
    /// over the old one.
    int generation = 0;
};

struct InputModule {
    InputState state;
    ScriptState script;
    InputBackend backend = InputBackend::Scripted;
    std::unique_ptr<InputDevice> sdl;
    std::vector<int> hooks;
    /// Unknown axis names already reported.
    std::set<std::string, std::less<>> reportedAxes;
    /// Input::Vibrate requests and the last one's length (ms).
    int vibrations = 0;
    int lastVibrationMs = 0;

    /// The running engine's input state (made on first use).
    static InputModule& Get();
};

} // namespace engine
