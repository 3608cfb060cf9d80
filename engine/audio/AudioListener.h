// AudioListener: the ears of the scene, normally on the main camera. 3D sources are heard
// from the first enabled listener on an active object; with none, from the world origin
// looking along +Z. The statics act on all sound at once.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {

class AudioListener : public Behaviour {
public:
    AudioListener();
    ~AudioListener() override;

    /// Master volume, 0..1 (the game's music and effect switches do not use it).
    static float volume();
    static void SetVolume(float volume);
    /// Holds every source where it is (their clocks stop; isPlaying stays true).
    static bool pause();
    static void SetPause(bool pause);

    /// The listener 3D sound is heard from, or nullptr.
    static AudioListener* Active();
    static const std::vector<AudioListener*>& All();
};

} // namespace engine
