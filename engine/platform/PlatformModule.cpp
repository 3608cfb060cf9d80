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

/// The nearest lib/<file> in a folder holding the executable's folder: build/lib for
/// build/app/cockpit-city and for the test programs deeper in the build, /usr/lib for a
/// /usr/bin/cockpit-city. Empty when there is none; *searched names the first place looked.
std::string FindBesideProgram(const std::string& file, std::string* searched) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    *searched = "lib/ beside the program (its path is unknown)";
    if (ec) return "";
    fs::path dir = exe.parent_path();
    *searched = (dir.parent_path() / "lib").string();
    while (dir.has_parent_path() && dir != dir.parent_path()) {
        dir = dir.parent_path();
        fs::path candidate = dir / "lib" / file;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return "";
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
        // Found by its path rather than by the program's run path: a sanitizer build's
        // dlopen runs from the sanitizer's library, whose run path is not the program's. When
        // no lib/ above the program has it, the system loader's own search (LD_LIBRARY_PATH)
        // is the last try. Every symbol is bound now, so that a module that needs what this
        // program lacks fails here, named, instead of at some later call.
        const std::string file = PlatformModuleFile(module);
        std::string searched;
        std::string path = FindBesideProgram(file, &searched);
        slot.handle = dlopen(path.empty() ? file.c_str() : path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!slot.handle) {
            slot.error = "cannot open the platform module " + file + " (";
            if (path.empty()) slot.error += "not in " + searched + " nor in a lib/ folder above it; ";
            slot.error += LoaderError() + ")";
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
