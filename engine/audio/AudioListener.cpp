#include "engine/audio/AudioListener.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> all;
    return all;
}
} // namespace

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
    for (AudioListener* l : Listeners())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

} // namespace engine
