/*
 * Keeps the list of listeners, the master volume and the pause flag in the shared AudioState.
 * Listeners add themselves when constructed and leave when destroyed; the volume and pause getters
 * fall back to 1 and false when there is no state.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<AudioListener*>& Listeners() {
    return AudioState::Get().listeners;
}
} // namespace

float AudioListener::volume() {
    AudioState* s = AudioState::Find();
    return s ? s->volume : 1.0f;
}
void AudioListener::SetVolume(float v) {
    AudioState::Get().volume = v;
}
bool AudioListener::pause() {
    AudioState* s = AudioState::Find();
    return s && s->pause;
}
void AudioListener::SetPause(bool p) {
    AudioState::Get().pause = p;
}

AudioListener::AudioListener() {
    Listeners().push_back(this);
}

AudioListener::~AudioListener() {
    std::erase(Listeners(), this);
}

const std::vector<AudioListener*>& AudioListener::All() {
    return Listeners();
}

AudioListener* AudioListener::Active() {
    // List order is construction order, so the oldest usable listener wins.
    for (AudioListener* l : Listeners())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

} // namespace engine
