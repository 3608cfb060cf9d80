// AudioDevice: what a sound back end does for the audio system. The play state (playing,
// paused, time, loop ends) is kept by AudioSource itself on the engine's unscaled clock,
// the same with every device; a device only makes the sound. Internal to engine/audio.
#pragma once

#include "engine/math/Vector3.h"

#include <memory>
#include <string>

namespace engine {

class AudioClip;

/// How one voice (a clip playing on a source) should sound now.
struct VoiceParams {
    float gain = 1.0f;  ///< 0.. (volume, one-shot scale and mute folded in)
    float pitch = 1.0f; ///< playback speed, 0..3
    bool loop = false;
    bool spatial = false; ///< placed in the world (else played as is, stereo kept)
    Vector3 position;     ///< world position when spatial
    float minDistance = 1.0f, maxDistance = 500.0f;
};

struct ListenerParams {
    float gain = 1.0f;
    Vector3 position;
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    /// Starts a voice at offset seconds into the clip; returns its id (> 0), or 0 when the
    /// device has no voice left (the source still keeps its play state).
    virtual int StartVoice(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
                           double offset) = 0;
    virtual void UpdateVoice(int voice, const VoiceParams& params) = 0;
    virtual void PauseVoice(int voice, bool paused) = 0;
    virtual void SeekVoice(int voice, double offset) = 0;
    /// Stops the voice and frees it; the id is not used again.
    virtual void StopVoice(int voice) = 0;
    virtual void SetListener(const ListenerParams& params) = 0;
    /// Once per frame after the voices were updated (housekeeping).
    virtual void EndFrame() {}
    /// Voices started and not yet stopped.
    virtual int liveVoices() const = 0;
};

/// Makes no sound; counts its voices so that tests can see them come and go.
std::unique_ptr<AudioDevice> CreateNullAudioDevice();
/// Opens the default OpenAL device; nullptr with *error set when there is none.
std::unique_ptr<AudioDevice> CreateOpenALDevice(std::string* error);

} // namespace engine
