/*
 * Carries out calls on tween handles by changing the cores that the manager and the sequences
 * hold. A handle keeps a weak pointer, and core() turns it into a live core or null, so settings
 * and control calls on a killed tween do nothing. Control calls also refuse tweens nested in a
 * sequence. The static calls by target or id walk the manager's root tweens instead, and calls
 * that may kill a tween let the manager compact its list afterwards.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace engine {

using detail::SequenceCore;
using detail::TweenCore;
using detail::TweenManager;

// The lock ends with this function, so the raw pointer is for use at once and must not be stored.
TweenCore* Tween::core() const {
    auto c = _core.lock();
    return c && !c->killed ? c.get() : nullptr;
}

Tween Tween::Start(std::shared_ptr<TweenCore> core) {
    // The handle is made first because the next line moves the core away.
    Tween handle(core);
    TweenManager::Instance().Add(std::move(core));
    return handle;
}

// ---- settings ----

Tween& Tween::SetEase(Ease ease) {
    if (auto* c = core()) c->ease = ease;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (auto* c = core()) {
        c->ease = ease;
        c->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative delays and NaN become 0.
    if (auto* c = core()) c->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = core()) {
        if (c->started) {
            Debug::LogWarning("Tween.SetLoops: the tween has started; loops are set before it plays");
            return *this;
        }
        // Zero loops would leave nothing to play, so it counts as one.
        if (loops == 0) loops = 1;
        // The same rule as in SequenceCore::AddTween, for loops set after the tween was nested: an
        // endless child would make the sequence's length infinite.
        if (loops < 0 && c->parent) loops = 1;
        c->loops = loops;
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // EulerTweener reads this flag in Startup, so changing it later does not alter a turn under
    // way.
    if (auto* c = core()) c->relative = relative;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (auto* c = core()) c->id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto* c = core()) c->target = Ref<Object>(target);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (auto* c = core()) c->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* c = core()) c->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto* c = core()) c->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* c = core()) c->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (auto* c = core()) c->onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* c = core()) c->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto* c = core()) c->onKill = std::move(fn);
    return *this;
}

// ---- control ----

namespace {
// Nested tweens follow their sequence; control calls on them are refused with a warning.
bool Controllable(TweenCore* c, const char* what) {
    // An empty or killed handle is refused silently, since it is an ordinary state; a nested tween
    // gets a warning.
    if (!c) return false;
    if (c->parent) {
        Debug::LogWarning(std::string("Tween.") + what +
                          ": the tween belongs to a sequence; control the sequence");
        return false;
    }
    return true;
}
} // namespace

void Tween::Play() {
    if (auto* c = core(); Controllable(c, "Play")) c->playing = true;
}

void Tween::Pause() {
    if (auto* c = core(); Controllable(c, "Pause")) c->playing = false;
}

void Tween::TogglePause() {
    if (auto* c = core(); Controllable(c, "TogglePause")) c->playing = !c->playing;
}

void Tween::Restart() {
    if (auto* c = core(); Controllable(c, "Restart")) c->Restart();
}

void Tween::Rewind() {
    if (auto* c = core(); Controllable(c, "Rewind")) c->Rewind();
}

void Tween::Complete() {
    if (auto* c = core(); Controllable(c, "Complete")) c->Complete();
    // Completing may kill the tween, so the manager gets the chance to drop it now.
    TweenManager::Instance().Compact();
}

void Tween::Kill(bool complete) {
    if (auto* c = core(); Controllable(c, "Kill")) c->Kill(complete);
    TweenManager::Instance().Compact();
}

// Jumps to a position counted without the delay. Callbacks may run on the way, since the move is
// not silent.
void Tween::Goto(float seconds, bool andPlay) {
    auto* c = core();
    if (!Controllable(c, "Goto")) return;
    double p = seconds;
    // A jump back starts over: from position 2, Goto(0.5) rewinds and then moves forward to 0.5.
    if (p < c->position) c->Rewind();
    // Counts the delay as passed, so that playing on from here does not wait for it.
    c->delayElapsed = c->delay;
    c->Goto(p, false);
    // The move may have killed or completed the tween, and then its playing flag is left alone.
    // Compact comes last because c is still read here.
    if (!c->killed && !c->complete) c->playing = andPlay;
    TweenManager::Instance().Compact();
}

// ---- state ----

bool Tween::IsActive() const {
    return core() != nullptr;
}

bool Tween::IsPlaying() const {
    auto* c = core();
    if (!c || c->complete) return false;
    // A nested tween moves only if every sequence around it plays too, so one paused parent is
    // enough for false.
    for (TweenCore* p = c; p; p = p->parent)
        if (!p->playing) return false;
    return true;
}

bool Tween::IsComplete() const {
    // Locks the weak pointer directly instead of using core(), so a killed tween that is still
    // held somewhere can answer too. Elapsed, Duration and CompletedLoops do the same.
    auto c = _core.lock();
    return c && c->complete;
}

float Tween::Elapsed() const {
    auto c = _core.lock();
    return c ? float(c->position) : 0.0f;
}

float Tween::Duration(bool includeLoops) const {
    auto c = _core.lock();
    if (!c) return 0.0f;
    return float(includeLoops ? c->FullDuration() : c->LoopDuration());
}

int Tween::CompletedLoops() const {
    auto c = _core.lock();
    return c ? c->completedLoops : 0;
}

const std::string& Tween::id() const {
    // Gives the returned reference something lasting to point to when there is no live tween.
    static const std::string none;
    auto* c = core();
    return c ? c->id : none;
}

// ---- plain values and timers ----

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto core = std::make_shared<detail::ValueTweener<float>>();
    // Getter and setter share this number, which starts at from; it gives the generic tweener a
    // value to read and write.
    auto value = std::make_shared<float>(from);
    core->getter = [value] { return *value; };
    core->setter = [value, onValue = std::move(onValue)](float v) {
        *value = v;
        if (onValue) onValue(v);
    };
    core->endValue = to;
    core->duration = duration > 0.0f ? duration : 0.0f;
    return Start(std::move(core));
}

// A timer whose delay is its duration, with fn as its completion callback. So Complete runs fn
// early, Kill without complete drops it, and a later OnComplete on the handle replaces it.
Tween Tween::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    auto core = std::make_shared<detail::TimerTweener>();
    core->duration = delay > 0.0f ? delay : 0.0f;
    core->ease = Ease::Linear;
    core->unscaled = ignoreTimeScale;
    core->onComplete = std::move(fn);
    return Start(std::move(core));
}

Sequence Tween::NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    Sequence s(core);
    TweenManager::Instance().Add(std::move(core));
    return s;
}

// ---- sequences ----

namespace {
// The cast relies on isSequence being true for SequenceCore alone. Null and plain tweens give
// null, and the calls below then do nothing.
SequenceCore* AsSequence(TweenCore* c) {
    return c && c->isSequence() ? static_cast<SequenceCore*>(c) : nullptr;
}
} // namespace

Sequence& Sequence::Append(Tween tween) {
    // The current end of the timeline is the new start. A dead handle locks to null, which
    // AddTween refuses with a warning.
    if (auto* s = AsSequence(core())) s->AddTween(s->LoopDuration(), tween._core.lock());
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    // The last start may be that of a callback as well; an interval does not change it.
    if (auto* s = AsSequence(core())) s->AddTween(s->lastStart(), tween._core.lock());
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    if (auto* s = AsSequence(core())) s->AddTween(seconds, tween._core.lock());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = AsSequence(core())) {
        double start = s->LoopDuration();
        // With an end at 2, an interval of 0.5 extends the timeline to 2.5. A negative interval
        // adds nothing.
        s->ExtendTo(start + std::max(0.0f, seconds));
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // Callbacks added at the end stand after the earlier items in the list, so on a forward pass
    // those have been moved before fn runs.
    if (auto* s = AsSequence(core())) s->AddCallback(s->LoopDuration(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    if (auto* s = AsSequence(core())) s->AddCallback(seconds, std::move(fn));
    return *this;
}

// ---- by target or id ----

namespace {
// Applies action to each root tween that matches and returns how many there were. Compacting waits
// until the walk is over, so the list does not shrink under it.
template <class Match, class Action> int ForMatching(Match match, Action action) {
    int n = 0;
    TweenManager::Instance().ForEachRoot([&](TweenCore& t) {
        if (match(t)) {
            action(t);
            ++n;
        }
    });
    TweenManager::Instance().Compact();
    return n;
}
} // namespace

int Tween::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    // Here complete applies to root tweens. The nested ones found by the second walk are killed
    // where they are and added to the count: one root and two nested tweens give 3.
    int n = ForMatching([target](TweenCore& t) { return t.Targets(target); },
                        [complete](TweenCore& t) { t.Kill(complete); });
    // Nested tweens of other sequences that move this target stop moving it.
    TweenManager::Instance().ForEachRoot([&](TweenCore& t) { n += t.KillNestedTargeting(target); });
    return n;
}

int Tween::KillById(std::string_view id, bool complete) {
    return ForMatching([id](TweenCore& t) { return t.id == id; },
                       [complete](TweenCore& t) { t.Kill(complete); });
}

int Tween::KillAll(bool complete) {
    // Roots are what is counted, so a sequence adds one, whatever it holds.
    return ForMatching([](TweenCore&) { return true; }, [complete](TweenCore& t) { t.Kill(complete); });
}

int Tween::Complete(const Object* target) {
    if (!target) return 0;
    // Tweens kept after completing are left out, so they neither complete again nor count.
    return ForMatching([target](TweenCore& t) { return t.Targets(target) && !t.complete; },
                       [](TweenCore& t) { t.Complete(); });
}

int Tween::Pause(const Object* target) {
    if (!target) return 0;
    return ForMatching([target](TweenCore& t) { return t.Targets(target) && t.playing; },
                       [](TweenCore& t) { t.playing = false; });
}

int Tween::Play(const Object* target) {
    if (!target) return 0;
    // A completed tween is not set playing; Restart is the call that takes it back to its start.
    return ForMatching([target](TweenCore& t) { return t.Targets(target) && !t.playing && !t.complete; },
                       [](TweenCore& t) { t.playing = true; });
}

int Tween::Restart(const Object* target) {
    if (!target) return 0;
    return ForMatching([target](TweenCore& t) { return t.Targets(target); },
                       [](TweenCore& t) { t.Restart(); });
}

int Tween::PlayById(std::string_view id) {
    return ForMatching([id](TweenCore& t) { return t.id == id && !t.playing && !t.complete; },
                       [](TweenCore& t) { t.playing = true; });
}

int Tween::RestartById(std::string_view id) {
    return ForMatching([id](TweenCore& t) { return t.id == id; }, [](TweenCore& t) { t.Restart(); });
}

bool Tween::IsTweening(const Object* target, bool alsoCheckIfPlaying) {
    if (!target) return false;
    bool found = false;
    // Unlike the calls above, this also visits tweens nested in sequences. The walk cannot be
    // stopped early, so once found is set the rest are skipped.
    TweenManager::Instance().ForEachTween([&](TweenCore& t) {
        if (found || !t.Targets(target) || t.complete) return;
        if (!alsoCheckIfPlaying) {
            found = true;
            return;
        }
        // As in Tween::IsPlaying, a paused sequence makes its nested tweens count as not playing.
        bool playing = true;
        for (TweenCore* p = &t; p; p = p->parent)
            if (!p->playing) playing = false;
        found = playing;
    });
    return found;
}

int Tween::TotalActiveTweens() {
    return TweenManager::Instance().rootCount();
}

int Tween::TotalPlayingTweens() {
    int n = 0;
    // A playing sequence counts as one, and its nested tweens are not looked at.
    TweenManager::Instance().ForEachRoot([&](TweenCore& t) {
        if (t.playing && !t.complete) ++n;
    });
    return n;
}

} // namespace engine
