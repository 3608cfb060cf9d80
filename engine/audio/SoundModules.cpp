// The engine's side of the sound platform modules: the OpenAL device and sound file
// decoding are opened on their first use.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundFile.h"
#include "engine/platform/PlatformModule.h"

namespace engine {

std::unique_ptr<AudioDevice> CreateOpenALDevice(std::string* error) {
    auto* create =
        PlatformFunction<AudioDevice*(std::string*)>(PlatformModule::Sound, "cc_openal_device_create", error);
    return std::unique_ptr<AudioDevice>(create ? create(error) : nullptr);
}

bool ReadSoundFile(const std::string& path, SoundFileData& out, std::string* error) {
    using Read = bool(const char*, SoundFileData*, std::string*);
    auto* read = PlatformFunction<Read>(PlatformModule::SoundFile, "cc_sound_file_read", error);
    return read && read(path.c_str(), &out, error);
}

} // namespace engine
