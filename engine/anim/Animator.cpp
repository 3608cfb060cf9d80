/*
 * Advances the state machine and writes the resulting pose to the bones. Bind maps the model's
 * nodes to transforms; Advance takes the waiting triggers, moves the clocks, samples the current
 * state and, during a fade, the previous one, then blends and applies them. Poses and bones are
 * parallel arrays indexed by model node, which is why Advance binds again before anything else
 * when the model pointer has changed. The current and previous states are held by name and looked
 * up on each update, so editing the states list leaves no dangling pointer.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

void Animator::Awake() {
    Bind();
    const std::string& entry = entryState.empty() && !states.empty() ? states.front().name : entryState;
    if (!entry.empty() && !Play(entry))
        Debug::LogWarning("Animator on \"" + gameObject()->name() + "\": no entry state \"" + entry + "\"");
}

void Animator::Update() {
    Advance(Time::deltaTime() * speed);
}

void Animator::Bind() {
    _bound = true;
    _boundModel = model.get();
    _bones.clear();
    _animated.clear();
    if (!model) return;
    _rest = model->RestPose();
    _bones.resize(model->nodes.size());
    _animated.assign(model->nodes.size(), false);
    // Only nodes that some channel drives get a bone; the others stay null, so Advance does not
    // touch their transforms.
    for (const AnimationClip& clip : model->clips)
        for (const AnimationChannel& ch : clip.channels)
            if (ch.node >= 0 && size_t(ch.node) < _animated.size()) _animated[size_t(ch.node)] = true;
    for (size_t n = 0; n < model->nodes.size(); ++n)
        if (_animated[n]) _bones[n] = Ref<Transform>(transform()->FindInHierarchy(model->nodes[n].name));
    for (const AnimatorState& s : states)
        if (!model->FindClip(s.clip))
            Debug::LogWarning("Animator on \"" + gameObject()->name() + "\": state \"" + s.name +
                              "\" plays clip \"" + s.clip + "\", which " + model->name + " does not have");
}

const AnimatorState* Animator::FindState(const std::string& name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::SetTrigger(const std::string& trigger) {
    // A trigger is queued at most once, so setting it twice before an update causes one
    // transition.
    if (!IsTriggerSet(trigger)) _triggers.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) {
    _triggers.erase(std::remove(_triggers.begin(), _triggers.end(), trigger), _triggers.end());
}

bool Animator::IsTriggerSet(const std::string& trigger) const {
    return std::find(_triggers.begin(), _triggers.end(), trigger) != _triggers.end();
}

bool Animator::Play(const std::string& state) {
    if (!FindState(state)) return false;
    _current = state;
    _time = 0.0f;
    // With no previous state and a full blend, any fade in progress is dropped; waiting triggers
    // stay queued.
    _previous.clear();
    _blend = 1.0f;
    return true;
}

void Animator::Sample(const AnimatorState& state, float time, std::vector<NodePose>& poses) const {
    poses = _rest;
    const AnimationClip* clip = model->FindClip(state.clip);
    if (!clip) return;
    float t = time;
    // For a 2 s clip at time 2.5, a looping state samples at 0.5 and a held one at 2.0. A clip of
    // zero length skips this, since fmod by zero gives NaN.
    if (clip->length > 0.0f) t = state.loop ? std::fmod(time, clip->length) : std::min(time, clip->length);
    model->SampleClip(*clip, t, poses);
}

void Animator::Advance(float dt) {
    // Bound at wake-up; again when the model was set or changed since.
    if (!_bound || _boundModel != model.get()) Bind();
    // Take the triggers that lead somewhere, in the order they were set; the last one wins.
    for (auto it = _triggers.begin(); it != _triggers.end();) {
        auto tr = std::find_if(transitions.begin(), transitions.end(),
                               [&](const AnimatorTransition& t) { return t.trigger == *it; });
        if (tr == transitions.end() || !FindState(tr->state)) {
            if (std::find(_warned.begin(), _warned.end(), *it) == _warned.end()) {
                _warned.push_back(*it);
                Debug::LogWarning("Animator on \"" + gameObject()->name() + "\": trigger \"" + *it +
                                  "\" leads to no state");
            }
            ++it;
            continue;
        }
        // A trigger for the state already playing, with no fade running, is used up without
        // restarting the clip.
        if (tr->state != _current || _blend < 1.0f) {
            _previous = _current;
            _previousTime = _time;
            _current = tr->state;
            _time = 0.0f;
            // With no state to fade from, or no fade time, the new state takes full weight at
            // once.
            _blend = _previous.empty() || crossFade <= 0.0f ? 1.0f : 0.0f;
        }
        it = _triggers.erase(it);
    }
    const AnimatorState* cur = FindState(_current);
    if (!cur || !model) return;
    _time += dt * cur->speed;
    const AnimatorState* prev = _blend < 1.0f ? FindState(_previous) : nullptr;
    if (prev) {
        _previousTime += dt * prev->speed;
        // With crossFade 0.2, a dt of 0.016 adds 0.08, so a fade is complete on the 13th update.
        // dt already includes the animator's speed when it comes from Update.
        _blend = std::min(1.0f, _blend + (crossFade > 0.0f ? dt / crossFade : 1.0f));
    }
    Sample(*cur, _time, _poseA);
    if (prev && _blend < 1.0f) {
        Sample(*prev, _previousTime, _poseB);
        for (size_t n = 0; n < _poseA.size(); ++n) {
            _poseA[n].position = Vector3::Lerp(_poseB[n].position, _poseA[n].position, _blend);
            _poseA[n].rotation = Quaternion::Lerp(_poseB[n].rotation, _poseA[n].rotation, _blend);
            _poseA[n].scale = Vector3::Lerp(_poseB[n].scale, _poseA[n].scale, _blend);
        }
    }
    for (size_t n = 0; n < _bones.size(); ++n) {
        Transform* bone = _bones[n].get();
        if (!bone) continue;
        bone->SetLocalPosition(_poseA[n].position);
        bone->SetLocalRotation(_poseA[n].rotation);
        bone->SetLocalScale(_poseA[n].scale);
    }
}

} // namespace engine
