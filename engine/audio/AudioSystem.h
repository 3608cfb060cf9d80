// AudioSystem: the installed audio back end and the per-frame work over the sources.
// Internal to engine/audio (see Audio.h for the public side).
#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSource;
class AudioClip;
class AudioListener;
class AudioSystem;

/// The audio module's state in an engine: the installed system, the live sources and
/// listeners, and the listener's master settings.
struct AudioState {
    std::unique_ptr<AudioSystem> system;
    std::vector<int> hooks;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    float volume = 1.0f;
    bool pause = false;
    /// Clips loaded by file, shared while anyone holds them.
    std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> clips;

    ~AudioState();
    /// The running engine's audio state (made on first use).
    static AudioState& Get();
    /// The running engine's audio state, or nullptr when there is none yet.
    static AudioState* Find();
};

class AudioSystem {
public:
    AudioSystem(std::unique_ptr<AudioDevice> device, AudioBackend backend);
    ~AudioSystem();

    /// The installed system, or nullptr.
    static AudioSystem* Current();
    static void SetCurrent(std::unique_ptr<AudioSystem> system);

    AudioDevice& device() { return *_device; }
    AudioBackend backend() const { return _backend; }

    /// The per-frame hook.
    void Frame();
    /// How a source's voice should sound (volumeScale: a one-shot's scale).
    static VoiceParams ParamsFor(const AudioSource& source, float volumeScale);
    void Record(const AudioSource& source, const AudioClip& clip, float volume, bool oneShot);
    const std::deque<Audio::PlayRecord>& log() const { return _log; }
    void ClearLog() { _log.clear(); }

private:
    std::unique_ptr<AudioDevice> _device;
    AudioBackend _backend;
    std::deque<Audio::PlayRecord> _log;
};

} // namespace engine
