// The OpenAL Soft back end: one AL source per voice, one AL buffer per clip (whole clips,
// 16-bit), made when a clip first plays and freed when the clip is gone.
//
// Coordinates: the engine is left-handed (+Z forward), OpenAL right-handed (-Z forward), so
// positions and directions cross over with z negated.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

/// Silences stderr while OpenAL probes its back ends: on a machine without sound hardware
/// each one it tries (PipeWire, PulseAudio, ALSA, OSS) prints its own failure, where one
/// line of ours says it all. Setting ALSOFT_LOGLEVEL keeps the driver's output for debugging.
class QuietStderr {
public:
    QuietStderr() {
        if (std::getenv("ALSOFT_LOGLEVEL")) return;
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_saved < 0 || null < 0 || ::dup2(null, STDERR_FILENO) < 0) Restore();
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() { Restore(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    void Restore() {
        if (_saved < 0) return;
        std::fflush(stderr);
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
        _saved = -1;
    }
    int _saved = -1;
};

void ToAL(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

class OpenALDevice final : public AudioDevice {
public:
    OpenALDevice(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {}

    ~OpenALDevice() override {
        for (auto& [id, src] : _voices) {
            alSourceStop(src);
            alSourcei(src, AL_BUFFER, 0);
            alDeleteSources(1, &src);
        }
        for (ALuint src : _freeSources)
            alDeleteSources(1, &src);
        for (auto& [serial, b] : _buffers)
            alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    const char* name() const override { return "OpenAL"; }

    int StartVoice(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
                   double offset) override {
        ALuint buffer = BufferFor(clip);
        if (!buffer) return 0;
        ALuint src = TakeSource();
        if (!src) return 0;
        alSourcei(src, AL_BUFFER, ALint(buffer));
        Apply(src, params);
        if (offset > 0.0) alSourcef(src, AL_SEC_OFFSET, ALfloat(offset));
        alSourcePlay(src);
        if (!Check("starting a sound")) {
            Release(src);
            return 0;
        }
        int id = _nextVoice++;
        _voices[id] = src;
        return id;
    }

    void UpdateVoice(int voice, const VoiceParams& params) override {
        if (auto it = _voices.find(voice); it != _voices.end()) Apply(it->second, params);
    }

    void PauseVoice(int voice, bool paused) override {
        auto it = _voices.find(voice);
        if (it == _voices.end()) return;
        ALint state = 0;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING)
            alSourcePause(it->second);
        else if (!paused && state == AL_PAUSED)
            alSourcePlay(it->second);
    }

    void SeekVoice(int voice, double offset) override {
        if (auto it = _voices.find(voice); it != _voices.end())
            alSourcef(it->second, AL_SEC_OFFSET, ALfloat(offset));
    }

    void StopVoice(int voice) override {
        auto it = _voices.find(voice);
        if (it == _voices.end()) return;
        Release(it->second);
        _voices.erase(it);
    }

    void SetListener(const ListenerParams& p) override {
        ALfloat pos[3], orientation[6];
        ToAL(p.position, pos);
        ToAL(p.forward, orientation);
        ToAL(p.up, orientation + 3);
        alListenerf(AL_GAIN, p.gain);
        alListenerfv(AL_POSITION, pos);
        alListenerfv(AL_ORIENTATION, orientation);
    }

    void EndFrame() override {
        // Buffers of clips nobody holds any more. A clip is held by every source playing it,
        // so no voice can still use such a buffer.
        for (auto it = _buffers.begin(); it != _buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = _buffers.erase(it);
            } else {
                ++it;
            }
        }
        Check("the frame's sound updates");
    }

    int liveVoices() const override { return int(_voices.size()); }

private:
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = _buffers.find(clip->serial()); it != _buffers.end()) return it->second.buffer;
        // 16-bit samples: every OpenAL has the format, and the clips are 16-bit WAVs anyway.
        const auto& data = clip->data();
        std::vector<int16_t> pcm(data.size());
        for (size_t i = 0; i < data.size(); ++i)
            pcm[i] = int16_t(std::lrint(std::clamp(data[i], -1.0f, 1.0f) * 32767.0f));
        ALuint b = 0;
        alGenBuffers(1, &b);
        if (!Check("making a sound buffer")) return 0;
        // An empty clip still needs a buffer with one frame of silence.
        if (pcm.empty()) pcm.assign(size_t(clip->channels()), 0);
        alBufferData(b, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     ALsizei(pcm.size() * sizeof(int16_t)), clip->frequency());
        if (!Check("filling a sound buffer for clip " + clip->name())) {
            alDeleteBuffers(1, &b);
            return 0;
        }
        _buffers[clip->serial()] = {clip, b};
        return b;
    }

    ALuint TakeSource() {
        if (!_freeSources.empty()) {
            ALuint s = _freeSources.back();
            _freeSources.pop_back();
            return s;
        }
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            if (!_warnedVoices) {
                _warnedVoices = true;
                Debug::LogWarning("Audio: the sound device has no voice left; some sounds stay silent");
            }
            return 0;
        }
        return s;
    }

    void Release(ALuint src) {
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, 0);
        _freeSources.push_back(src);
    }

    static void Apply(ALuint src, const VoiceParams& p) {
        alSourcef(src, AL_GAIN, p.gain);
        alSourcef(src, AL_PITCH, std::max(p.pitch, 0.0f));
        alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        if (p.spatial) {
            ALfloat pos[3];
            ToAL(p.position, pos);
            alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcefv(src, AL_POSITION, pos);
            alSourcef(src, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.01f));
            alSourcef(src, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
            alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
        } else {
            // At the listener: no attenuation, no panning.
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
        }
    }

    /// Logs an OpenAL error once per kind of operation; true when there was none.
    bool Check(const std::string& what) {
        ALenum e = alGetError();
        if (e == AL_NO_ERROR) return true;
        if (_reported.insert(what).second)
            Debug::LogError("Audio: OpenAL error " + std::to_string(e) + " while " + what);
        return false;
    }

    ALCdevice* _device;
    ALCcontext* _context;
    std::unordered_map<int, ALuint> _voices;
    std::vector<ALuint> _freeSources;
    std::unordered_map<uint64_t, Buffer> _buffers;
    std::unordered_set<std::string> _reported;
    int _nextVoice = 1;
    bool _warnedVoices = false;
};

AudioDevice* OpenDefaultDevice(std::string* error) {
    ALCdevice* device = nullptr;
    {
        QuietStderr quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        *error = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        *error = "the sound device " + std::string(alcGetString(device, ALC_DEVICE_SPECIFIER)) +
                 " gave no context";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Debug::Log(std::string("Audio: OpenAL device ") + (name ? name : "(unnamed)"));
    alGetError();
    return new OpenALDevice(device, context);
}

} // namespace

} // namespace engine

// The sound platform module's entry point: CreateOpenALDevice (SoundModules.cpp) calls it.
extern "C" engine::AudioDevice* cc_openal_device_create(std::string* error) {
    return engine::OpenDefaultDevice(error);
}
