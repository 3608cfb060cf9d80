// AudioSource: plays clips on a game object. The public fields are read every frame (after
// LateUpdate), so setting `pitch` or `mute` takes effect in the frame it is set.
//
// Play state runs on the engine's unscaled clock (frame time, not game time, as sound does):
// a clip started in a frame begins counting with the next frame, a non-looping clip stops by
// itself when its time reaches its length, a looping one wraps. This is the same with a
// sound device and without one (the null back end), so game logic that asks isPlaying()
// behaves alike in a window, headless and in tests. Needs InstallAudio (AudioSystem.h).
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    /// The clip Play starts. Assigning another clip while one plays stops it.
    std::shared_ptr<AudioClip> clip;
    /// 0..1.
    float volume = 1.0f;
    /// Playback speed: 1 = normal, 2 = twice as fast and an octave up; clamped to 0..3
    /// (0 holds the sound still; playing backwards is not supported).
    float pitch = 1.0f;
    bool loop = false;
    /// Silences the source; its clips still play on (time runs, isPlaying stays true).
    bool mute = false;
    /// Play the clip when the source becomes enabled on an active object.
    bool playOnAwake = true;
    /// 0 = plain stereo (2D), 1 = placed at the object's position in the world (3D); values
    /// from 0.5 up count as 3D.
    float spatialBlend = 0.0f;
    /// 3D: full volume within minDistance metres, then falling off to maxDistance.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    /// Starts clip from the beginning (restarts it when it plays). Without a clip, does
    /// nothing; on a disabled source, logs a warning (once per source) and does nothing.
    void Play();
    /// Stops the clip and every one-shot; time goes back to 0.
    void Stop();
    /// Holds the clip where it is (isPlaying reads false until UnPause or Play).
    void Pause();
    void UnPause();
    /// Plays a clip once over whatever the source plays, at volume * volumeScale. Does not
    /// change clip, time or isPlaying; Stop ends it. A null clip logs a warning.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    /// The clip is playing (also while muted, and while AudioListener::pause() holds all).
    bool isPlaying() const;
    bool isPaused() const { return _playing && _paused; }
    /// Seconds into the clip.
    float time() const { return float(_time); }
    /// Moves the play position (clamped to 0..length).
    void SetTime(float seconds);

    /// One-shots started on this source since it was made.
    int oneShotsPlayed() const { return _oneShotsPlayed; }
    /// One-shots still sounding.
    int oneShotsPlaying() const { return int(_oneShots.size()); }

    /// Every live source (the audio system walks them each frame).
    static const std::vector<AudioSource*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double time = 0.0;
        float volumeScale = 1.0f;
        int voice = 0;
        bool voicePaused = false;
        int startFrame = 0;
    };

    /// One frame of the clock (dt seconds of unscaled time) and the device voices.
    void Tick(double dt, bool listenerPaused);
    void StopVoices();
    void ForgetVoices() {
        _voice = 0;
        for (auto& s : _oneShots)
            s.voice = 0;
    }

    std::shared_ptr<AudioClip> _playingClip;
    bool _playing = false;
    bool _paused = false;
    double _time = 0.0;
    int _startFrame = 0;
    int _voice = 0;
    bool _voicePaused = false;
    std::vector<OneShot> _oneShots;
    int _oneShotsPlayed = 0;
    bool _warnedDisabled = false;
};

} // namespace engine
