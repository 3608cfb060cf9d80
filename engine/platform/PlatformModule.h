// Platform modules: the back ends that bring large system libraries with them (SDL2 with its
// window-system and sound-server stack, OpenGL through libepoxy, OpenAL, libsndfile and its
// codecs) are built as shared libraries beside the executable and opened here the first time
// a window, an SDL input device, a sound device or a sound file is asked for. A headless run
// never maps them, which keeps the program's start-up to our own code and a few small
// libraries.
//
// A module's code calls back into the engine through the executable's exported symbols (so a
// module opens only in a program that has the engine code it uses). The engine reaches a
// module only through its entry points, found with PlatformSymbol: `extern "C"` functions
// that hand out an object behind one of the engine's own interfaces (Window, RenderBackend,
// InputDevice, AudioDevice) or do one job (decoding a sound file).
#pragma once

#include <string>

namespace engine {

enum class PlatformModule {
    /// SDL2 window and GL context, the OpenGL back end, Dear ImGui's SDL side for the debug
    /// console (libcc_window.so).
    Window,
    /// SDL input: keys, mouse, touches, game controllers (libcc_input.so).
    Input,
    /// The OpenAL sound device (libcc_sound.so).
    Sound,
    /// Sound file decoding with libsndfile (libcc_soundfile.so).
    SoundFile,
};

/// The module's file name, e.g. "libcc_window.so", looked for in the nearest lib/ folder
/// beside the executable's folder or above it (build/lib for build/app/cockpit-city and the
/// test programs), then where the system loader looks.
const char* PlatformModuleFile(PlatformModule module);

/// The address of the entry point `symbol` of module, opening the module on first use (once
/// per process; later calls reuse it, from any thread). nullptr when the module cannot be
/// opened or lacks the entry point; *error (when given) then names the module file, or the
/// symbol, and the system loader's reason.
void* PlatformSymbol(PlatformModule module, const char* symbol, std::string* error = nullptr);

/// PlatformSymbol as a function pointer of type F.
template <class F>
F* PlatformFunction(PlatformModule module, const char* symbol, std::string* error = nullptr) {
    return reinterpret_cast<F*>(PlatformSymbol(module, symbol, error));
}

/// True once the module has been opened in this process.
bool PlatformModuleLoaded(PlatformModule module);

} // namespace engine
