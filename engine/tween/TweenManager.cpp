#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/tween/SequenceCore.h"

#include <algorithm>

namespace engine::detail {

TweenManager& TweenManager::Instance() {
    return Engine::Get().Module<TweenManager>();
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (_updating)
        _added.push_back(std::move(tween));
    else
        _tweens.push_back(std::move(tween));
}

void TweenManager::Detach(TweenCore* tween) {
    // During a step the slot is emptied rather than erased so that the step's index stays valid.
    for (auto* list : {&_tweens, &_added})
        for (auto& t : *list)
            if (t.get() == tween) t.reset();
    Compact();
}

void TweenManager::Update(double scaledDt, double unscaledDt) {
    _updating = true;
    for (size_t i = 0; i < _tweens.size(); ++i) {
        // Hold a reference: a callback may kill, detach or clear the tween during its step.
        std::shared_ptr<TweenCore> t = _tweens[i];
        if (!t || t->killed) continue;
        t->Advance(t->unscaled ? unscaledDt : scaledDt);
    }
    _updating = false;
    Compact();
}

void TweenManager::Compact() {
    if (_updating) return;
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return !t || t->killed; });
    for (auto& t : _added)
        if (t && !t->killed) _tweens.push_back(std::move(t));
    _added.clear();
}

void TweenManager::Clear() {
    // Moved out first: releasing a tween may release callbacks that own further handles.
    auto tweens = std::move(_tweens);
    auto added = std::move(_added);
    _tweens.clear();
    _added.clear();
    for (auto& t : tweens)
        if (t) t->killed = true;
    for (auto& t : added)
        if (t) t->killed = true;
}

void TweenManager::ForEachRoot(const std::function<void(TweenCore&)>& f) {
    // Over a snapshot: f may kill tweens or create new ones.
    std::vector<std::shared_ptr<TweenCore>> all;
    all.reserve(_tweens.size() + _added.size());
    for (auto* list : {&_tweens, &_added})
        for (auto& t : *list)
            if (t && !t->killed) all.push_back(t);
    for (auto& t : all)
        if (!t->killed) f(*t);
}

void TweenManager::ForEachTween(const std::function<void(TweenCore&)>& f) {
    ForEachRoot([&](TweenCore& t) {
        f(t);
        if (t.isSequence())
            static_cast<SequenceCore&>(t).ForEachNested([&](TweenCore& n) {
                if (!n.killed) f(n);
            });
    });
}

int TweenManager::rootCount() const {
    int n = 0;
    for (auto* list : {&_tweens, &_added})
        for (auto& t : *list)
            if (t && !t->killed) ++n;
    return n;
}

} // namespace engine::detail
