#include "engine/platform/PlatformModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

namespace engine {

namespace {

struct Slot {
    void* handle = nullptr;
    /// Why the last open failed (reported again on every later request, without retrying:
    /// a module that is missing now stays missing for this process).
    std::string error;
    bool tried = false;
};

constexpr int ModuleCount = 4;

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

Slot& SlotOf(PlatformModule module) {
    static Slot slots[ModuleCount];
    return slots[static_cast<int>(module)];
}

std::string LoaderError() {
    const char* e = dlerror();
    return e ? e : "unknown error";
}

/// <folder of the executable>/../lib/<file>.
std::string BesideProgram(const std::string& file) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "lib/" + file;
    return (exe.parent_path().parent_path() / "lib" / file).string();
}

} // namespace

const char* PlatformModuleFile(PlatformModule module) {
    switch (module) {
    case PlatformModule::Window:
        return "libcc_window.so";
    case PlatformModule::Input:
        return "libcc_input.so";
    case PlatformModule::Sound:
        return "libcc_sound.so";
    case PlatformModule::SoundFile:
        return "libcc_soundfile.so";
    }
    return "?";
}

void* PlatformSymbol(PlatformModule module, const char* symbol, std::string* error) {
    std::lock_guard<std::mutex> guard(Lock());
    Slot& slot = SlotOf(module);
    if (!slot.tried) {
        slot.tried = true;
        // In lib/ beside the executable's folder first, then wherever the system loader looks
        // (LD_LIBRARY_PATH, a program's run path: the tests' names the build's lib/). Every symbol is bound
        // now, so that a module that needs what this program lacks fails here, named, instead of at some
        // later call.
        const std::string file = PlatformModuleFile(module);
        slot.handle = dlopen(BesideProgram(file).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!slot.handle) {
            std::string beside = LoaderError();
            slot.handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!slot.handle)
                slot.error =
                    "cannot open the platform module " + file + " (" + beside + "; " + LoaderError() + ")";
        }
    }
    if (!slot.handle) {
        if (error) *error = slot.error;
        return nullptr;
    }
    dlerror();
    void* address = dlsym(slot.handle, symbol);
    if (!address) {
        if (error)
            *error = std::string("the platform module ") + PlatformModuleFile(module) +
                     " has no entry point " + symbol + ": " + LoaderError();
        return nullptr;
    }
    return address;
}

bool PlatformModuleLoaded(PlatformModule module) {
    std::lock_guard<std::mutex> guard(Lock());
    return SlotOf(module).handle != nullptr;
}

} // namespace engine
