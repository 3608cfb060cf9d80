/*
 * Connects the audio sources to one sound device and drives them once per frame. InstallAudio
 * opens a device, falling back to a silent one, wraps it in an AudioSystem held by the engine's
 * AudioState, and hooks Frame to the end of LateUpdate. Frame ticks the sources first, then passes
 * the listener to the device and ends the device's frame. The Audio functions look up the
 * installed system on each call and return neutral values when there is none. Voice ids mean
 * something only to the device that issued them, so sources lose theirs when a system is
 * destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include "engine/scene/Resources.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

constexpr size_t kPlayLogSize = 256;

// Issues voice ids and tracks the live ones without making sound, so liveVoices() still counts
// started and unstopped voices. Ids begin at 1 because callers read 0 as "no voice".
class NullAudioDevice final : public AudioDevice {
public:
    const char* name() const override { return "null"; }
    int StartVoice(const std::shared_ptr<const AudioClip>&, const VoiceParams&, double) override {
        int id = _next++;
        _live.insert(id);
        return id;
    }
    void UpdateVoice(int, const VoiceParams&) override {}
    void PauseVoice(int, bool) override {}
    void SeekVoice(int, double) override {}
    void StopVoice(int voice) override { _live.erase(voice); }
    void SetListener(const ListenerParams&) override {}
    int liveVoices() const override { return int(_live.size()); }

private:
    int _next = 1;
    std::unordered_set<int> _live;
};

} // namespace

std::unique_ptr<AudioDevice> CreateNullAudioDevice() {
    return std::make_unique<NullAudioDevice>();
}

// ---- the system ----

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device, AudioBackend backend)
    : _device(std::move(device)), _backend(backend) {}

AudioSystem::~AudioSystem() {
    // Sources outlive the device at shutdown (objects are destroyed after the Shutdown
    // hooks): stop their voices now and leave them without any.
    for (AudioSource* s : AudioSource::All()) {
        if (s->_voice) _device->StopVoice(s->_voice);
        for (auto& o : s->_oneShots)
            if (o.voice) _device->StopVoice(o.voice);
        // Both devices number voices from 1, so an id kept past this point could match an
        // unrelated voice on the next device.
        s->ForgetVoices();
    }
}

AudioState::~AudioState() {
    // Members are destroyed in reverse order, so system, declared first, would otherwise go last.
    // Resetting it here runs ~AudioSystem while the source list and the rest of the state still
    // exist.
    system.reset();
}

AudioState& AudioState::Get() {
    return Engine::Get().Module<AudioState>();
}

AudioState* AudioState::Find() {
    return Engine::CurrentModule<AudioState>();
}

AudioSystem* AudioSystem::Current() {
    AudioState* s = AudioState::Find();
    return s ? s->system.get() : nullptr;
}

void AudioSystem::SetCurrent(std::unique_ptr<AudioSystem> system) {
    AudioState& s = AudioState::Get();
    // Destroys the old system before the new one is stored, so Current() never returns the new
    // system while the old one is still stopping its voices.
    s.system.reset();
    s.system = std::move(system);
}

VoiceParams AudioSystem::ParamsFor(const AudioSource& s, float volumeScale) {
    VoiceParams p;
    // Only the source's volume is capped at 1; the scale is just kept from going negative. Volume
    // 0.5 with scale 3 gives a gain of 1.5.
    p.gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * std::max(volumeScale, 0.0f);
    p.pitch = std::clamp(s.pitch, 0.0f, 3.0f);
    p.loop = s.loop;
    p.spatial = s.spatialBlend >= 0.5f;
    if (p.spatial && s.transform()) p.position = s.transform()->position();
    p.minDistance = std::max(s.minDistance, 0.0f);
    // Keeps the range from inverting: a minimum of 10 with a maximum of 5 becomes 10 and 10.
    p.maxDistance = std::max(s.maxDistance, p.minDistance);
    return p;
}

void AudioSystem::Record(const AudioSource& source, const AudioClip& clip, float volume, bool oneShot) {
    // Makes room before adding, so the log holds the newest 256 plays at most.
    if (_log.size() >= kPlayLogSize) _log.pop_front();
    _log.push_back({source.gameObject() ? source.gameObject()->name() : std::string(), clip.name(), volume,
                    oneShot, Time::frameCount()});
}

void AudioSystem::Frame() {
    const double dt = Time::unscaledDeltaTime();
    const bool paused = AudioListener::pause();
    // A source may stop or destroy others from nowhere here, but Tick runs no game code, so
    // the list is stable while walked; copy anyway in case a device callback ever does.
    std::vector<AudioSource*> sources = AudioSource::All();
    for (AudioSource* s : sources)
        s->Tick(dt, paused);

    ListenerParams l;
    l.gain = std::clamp(AudioListener::volume(), 0.0f, 1.0f);
    // With no active listener, the position and directions keep their ListenerParams defaults,
    // while the master volume still applies.
    if (AudioListener* active = AudioListener::Active()) {
        Transform* t = active->transform();
        l.position = t->position();
        l.forward = t->forward();
        l.up = t->up();
    }
    _device->SetListener(l);
    // Comes after the ticks because the OpenAL device frees the buffers of released clips here.
    _device->EndFrame();
}

// ---- installation and the public face ----

void InstallAudio(Engine& engine, AudioBackend backend) {
    AudioState& state = engine.Module<AudioState>();
    // Removes the hooks of an earlier install; otherwise Frame would run twice per frame and
    // sources would advance at double speed.
    for (int id : state.hooks)
        engine.RemoveHook(id);
    state.hooks.clear();
    // Closes the previous device before another is opened.
    AudioSystem::SetCurrent(nullptr);

    std::unique_ptr<AudioDevice> device;
    AudioBackend used = AudioBackend::Null;
    if (backend == AudioBackend::OpenAL) {
        std::string error;
        device = CreateOpenALDevice(&error);
        if (device)
            used = AudioBackend::OpenAL;
        else
            Debug::LogWarning("Audio: " + error + "; the game runs without sound");
    }
    if (!device) device = CreateNullAudioDevice();
    AudioSystem::SetCurrent(std::make_unique<AudioSystem>(std::move(device), used));

    state.hooks.push_back(engine.AddHook(EnginePhase::LateUpdateEnd, 1000, [] {
        // Looks the system up on every call instead of capturing it, so the hook does nothing once
        // the system is gone.
        if (AudioSystem* sys = AudioSystem::Current()) sys->Frame();
    }));
    state.hooks.push_back(engine.AddHook(EnginePhase::Shutdown, 1000, [&state] {
        state.system.reset();
        state.hooks.clear();
    }));
}

AudioBackend Audio::backend() {
    AudioSystem* sys = AudioSystem::Current();
    return sys ? sys->backend() : AudioBackend::Null;
}

bool Audio::installed() {
    return AudioSystem::Current() != nullptr;
}

int Audio::liveVoices() {
    AudioSystem* sys = AudioSystem::Current();
    return sys ? sys->device().liveVoices() : 0;
}

std::vector<Audio::PlayRecord> Audio::playLog() {
    AudioSystem* sys = AudioSystem::Current();
    if (!sys) return {};
    // Returns a copy, which stays valid when later plays push old records out or the log is
    // cleared.
    return {sys->log().begin(), sys->log().end()};
}

void Audio::ClearPlayLog() {
    if (AudioSystem* sys = AudioSystem::Current()) sys->ClearLog();
}

void RegisterAudioTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<AudioSource, Behaviour>("AudioSource")
        .CC_FIELD(AudioSource, clip)
        .CC_FIELD(AudioSource, volume)
        .CC_FIELD(AudioSource, pitch)
        .CC_FIELD(AudioSource, loop)
        .CC_FIELD(AudioSource, mute)
        .CC_FIELD(AudioSource, playOnAwake)
        .CC_FIELD(AudioSource, spatialBlend)
        .CC_FIELD(AudioSource, minDistance)
        .CC_FIELD(AudioSource, maxDistance)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
    r.Component<AudioListener, Behaviour>("AudioListener");
    Resources::RegisterLoader<AudioClip>(
        [](const std::string& path, std::string& error) -> std::shared_ptr<AudioClip> {
            std::string file = AudioClip::FindResourceFile(path);
            // An empty result means no file was found. For "sfx/hit" the error names
            // resources/sfx/hit.wav.
            if (file.empty()) {
                error = "no resources/" + path + ".wav in the asset roots";
                return nullptr;
            }
            return AudioClip::LoadFile(file, &error);
        });
}

} // namespace engine
