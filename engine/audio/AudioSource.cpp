/*
 * Runs the play state of each source on its own clock and mirrors it to the sound device when an
 * audio system exists. Play starts the main clip and PlayOneShot adds overlapping ones; Tick then
 * moves their clocks, ends what has finished and sends parameters and pauses to the device. While
 * _playing is true, _playingClip is set, and a voice id of 0 means that nothing sounds on the
 * device although the clock goes on. _voicePaused records the pause state the voice was last left
 * in, so Tick calls the device only on a change.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::vector<AudioSource*>& Sources() {
    return AudioState::Get().sources;
}

/// More one-shots than this on one source stop the oldest (a fast tapper cannot use up the
/// device's voices).
constexpr size_t kMaxOneShots = 32;

float ClampedPitch(float p) {
    return std::clamp(p, 0.0f, 3.0f);
}

} // namespace

AudioSource::AudioSource() {
    Sources().push_back(this);
}

AudioSource::~AudioSource() {
    // The voices are stopped here because the device would otherwise keep ids that no source owns.
    StopVoices();
    std::erase(Sources(), this);
}

const std::vector<AudioSource*>& AudioSource::All() {
    return Sources();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::StopVoices() {
    if (AudioSystem* sys = AudioSystem::Current()) {
        if (_voice) sys->device().StopVoice(_voice);
        for (auto& s : _oneShots)
            if (s.voice) sys->device().StopVoice(s.voice);
    }
    // The ids are cleared even without a system, so a stale one cannot reach a device created
    // later.
    _voice = 0;
    for (auto& s : _oneShots)
        s.voice = 0;
}

void AudioSource::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        // The flag is shared with PlayOneShot, so a source logs this once, whichever of the two is
        // called.
        if (!_warnedDisabled) {
            _warnedDisabled = true;
            Debug::LogWarning("AudioSource on \"" + name() + "\": cannot play a disabled audio source");
        }
        return;
    }
    AudioSystem* sys = AudioSystem::Current();
    if (sys && _voice) sys->device().StopVoice(_voice);
    _voice = 0;
    // Held separately from clip so that Tick and isPlaying can notice when clip is reassigned.
    _playingClip = clip;
    _playing = true;
    _paused = false;
    _time = 0.0;
    _startFrame = Time::frameCount();
    if (sys) {
        _voice = sys->device().StartVoice(_playingClip, AudioSystem::ParamsFor(*this, 1.0f), 0.0);
        _voicePaused = AudioListener::pause();
        if (_voice && _voicePaused) sys->device().PauseVoice(_voice, true);
        sys->Record(*this, *_playingClip, volume, false);
    }
}

void AudioSource::Stop() {
    StopVoices();
    _oneShots.clear();
    _playingClip.reset();
    _playing = false;
    _paused = false;
    _time = 0.0;
}

void AudioSource::Pause() {
    if (!_playing || _paused) return;
    _paused = true;
    AudioSystem* sys = AudioSystem::Current();
    // When the listener's pause already holds the voice, the device needs no second call.
    if (sys && _voice && !_voicePaused) sys->device().PauseVoice(_voice, true);
    _voicePaused = true;
}

void AudioSource::UnPause() {
    if (!_playing || !_paused) return;
    _paused = false;
    // The listener's pause outlasts the source's: the voice stays held until Tick sees it lifted.
    bool hold = AudioListener::pause();
    AudioSystem* sys = AudioSystem::Current();
    if (sys && _voice && _voicePaused != hold) sys->device().PauseVoice(_voice, hold);
    _voicePaused = hold;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("AudioSource on \"" + name() + "\": PlayOneShot was called without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        if (!_warnedDisabled) {
            _warnedDisabled = true;
            Debug::LogWarning("AudioSource on \"" + name() + "\": cannot play a disabled audio source");
        }
        return;
    }
    AudioSystem* sys = AudioSystem::Current();
    // New entries go at the back, so the front is the oldest; the 33rd drops it and the list stays
    // at 32.
    if (_oneShots.size() >= kMaxOneShots) {
        if (sys && _oneShots.front().voice) sys->device().StopVoice(_oneShots.front().voice);
        _oneShots.erase(_oneShots.begin());
    }
    OneShot s;
    s.clip = oneShot;
    s.volumeScale = volumeScale;
    s.startFrame = Time::frameCount();
    if (sys) {
        s.voice = sys->device().StartVoice(oneShot, AudioSystem::ParamsFor(*this, volumeScale), 0.0);
        s.voicePaused = AudioListener::pause();
        if (s.voice && s.voicePaused) sys->device().PauseVoice(s.voice, true);
        sys->Record(*this, *oneShot, volume * volumeScale, true);
    }
    _oneShots.push_back(std::move(s));
    _oneShotsPlayed++;
}

bool AudioSource::isPlaying() const {
    // False as soon as clip is reassigned, before Tick has stopped the old one.
    return _playing && !_paused && clip == _playingClip;
}

void AudioSource::SetTime(float seconds) {
    if (!_playing) return;
    double len = _playingClip->lengthAsDouble();
    _time = std::clamp(double(seconds), 0.0, len);
    AudioSystem* sys = AudioSystem::Current();
    if (sys && _voice) sys->device().SeekVoice(_voice, _time);
}

void AudioSource::Tick(double dt, bool listenerPaused) {
    AudioSystem* sys = AudioSystem::Current();
    const int frame = Time::frameCount();
    const double speed = ClampedPitch(pitch);

    // Another clip assigned while one plays ends it.
    if (_playing && clip != _playingClip) {
        if (sys && _voice) sys->device().StopVoice(_voice);
        _voice = 0;
        _playing = _paused = false;
        _playingClip.reset();
        _time = 0.0;
    }

    if (_playing) {
        bool hold = _paused || listenerPaused;
        // A clip counts from the frame after the one it was started in: sound starts when
        // that frame is shown.
        if (!hold && frame != _startFrame) {
            _time += dt * speed;
            double len = _playingClip->lengthAsDouble();
            if (_time >= len) {
                // For a looping 2 s clip at 1.95, a step of 0.1 at pitch 1.5 gives 2.10, which
                // wraps to 0.10. A clip without length ends even when looping, as fmod by zero
                // would give NaN.
                if (loop && len > 0.0) {
                    _time = std::fmod(_time, len);
                } else {
                    if (sys && _voice) sys->device().StopVoice(_voice);
                    _voice = 0;
                    _playing = false;
                    _playingClip.reset();
                    _time = 0.0;
                }
            }
        }
        // _voice is 0 here if the clip has just ended, so the stopped voice is not updated.
        if (sys && _voice) {
            sys->device().UpdateVoice(_voice, AudioSystem::ParamsFor(*this, 1.0f));
            if (hold != _voicePaused) sys->device().PauseVoice(_voice, hold);
            _voicePaused = hold;
        }
    }

    // One-shots follow the source's pitch but not its Pause or loop: only the listener's pause
    // holds their clocks, and each ends after one pass.
    for (auto it = _oneShots.begin(); it != _oneShots.end();) {
        if (!listenerPaused && frame != it->startFrame) it->time += dt * speed;
        if (it->time >= it->clip->lengthAsDouble()) {
            if (sys && it->voice) sys->device().StopVoice(it->voice);
            it = _oneShots.erase(it);
            continue;
        }
        if (sys && it->voice) {
            sys->device().UpdateVoice(it->voice, AudioSystem::ParamsFor(*this, it->volumeScale));
            if (listenerPaused != it->voicePaused) sys->device().PauseVoice(it->voice, listenerPaused);
            it->voicePaused = listenerPaused;
        }
        ++it;
    }
}

} // namespace engine
