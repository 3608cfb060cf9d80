#include "engine/platform/PlatformModule.h"

#include <dlfcn.h>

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
        // Every symbol now, so that a module built against another executable fails here,
        // named, instead of at some later call.
        slot.handle = dlopen(PlatformModuleFile(module), RTLD_NOW | RTLD_LOCAL);
        if (!slot.handle)
            slot.error = std::string("cannot open the platform module ") + PlatformModuleFile(module) + ": " +
                         LoaderError();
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
