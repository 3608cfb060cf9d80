// Installing input into the frame loop, and the input types for the type registry.
//
// InstallInput adds one PlatformEvents hook (order 0) that, at the start of every frame:
//   1. finishes the axis smoothing of the frame that ended and clears the key edges of the
//      last frame, moving touches to their next phase;
//   2. (SDL back end) polls every SDL event with SDL_PollEvent, updates keys, mouse,
//      fingers and game controllers from it, and forwards each raw event to the listeners of
//      Input::AddSdlEventListener (the window uses them for quit, resize, focus, F11);
//   3. applies ScriptedInput's queue and the due steps of its script.
// A Shutdown hook closes the controllers and forgets the state.
#pragma once

namespace engine {

class Engine;

enum class InputBackend {
    Sdl,      ///< real devices through SDL (the windowed game); needs SDL's event subsystem
    Scripted, ///< only ScriptedInput (headless runs, tests, the autoplay driver)
};

/// Resets the input state and joins the frame loop of engine. Installing again on the same
/// engine replaces the earlier back end.
void InstallInput(Engine& engine, InputBackend backend);
/// The back end installed on the running engine.
InputBackend InstalledInputBackend();

/// Registers the KeyCode enumeration (designer data names keys by their enumerator names).
void RegisterInputTypes();

} // namespace engine
