// Installing audio into the frame loop, the audio types for the type registry, and what the
// audio system reports (the back end in use, a log of what played for tests).
//
// InstallAudio adds a LateUpdateEnd hook (order 1000, after the camera has moved) that each
// frame advances every source's clock by the unscaled frame time, ends finished clips and
// one-shots, and hands volume, pitch, loop and positions to the device; and a Shutdown hook
// that closes the device.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Engine;

enum class AudioBackend {
    OpenAL, ///< the default sound device through OpenAL Soft; falls back to Null without one
    Null,   ///< no sound (headless, --no-audio); play state is kept all the same
};

/// Opens the back end and joins engine's frame loop. When OpenAL has no device (a machine
/// without sound hardware), logs one warning and uses the null back end.
void InstallAudio(Engine& engine, AudioBackend backend);

/// Registers AudioSource (clip, volume, pitch, loop, mute, playOnAwake, spatialBlend,
/// minDistance, maxDistance; methods Play, Stop, Pause, UnPause) and AudioListener, and the
/// Resources loader that gives AudioClip fields their clips by resource path.
/// Needs the core types registered first.
void RegisterAudioTypes();

class Audio {
public:
    /// The back end in use (Null after a fallback); Null when audio is not installed.
    static AudioBackend backend();
    static bool installed();
    /// Device voices sounding now (main clips and one-shots).
    static int liveVoices();

    /// One Play or PlayOneShot, for tests and the debug console.
    struct PlayRecord {
        std::string source;  ///< the source's object name
        std::string clip;    ///< the clip's name
        float volume = 1.0f; ///< source volume times the one-shot scale
        bool oneShot = false;
        int frame = 0; ///< Time::frameCount() when it started
    };
    /// The most recent plays (up to 256), oldest first.
    static std::vector<PlayRecord> playLog();
    static void ClearPlayLog();
};

} // namespace engine
