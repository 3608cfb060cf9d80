/*
 * Plays child tweens and callbacks from one clock. Adding an item takes the tween from the manager
 * and records its start time. ApplySegment then turns the sequence's time into a local time for
 * each child and moves it through MoveChild, which leaves out the child's own delay. The fired
 * flags hold which callbacks have run in the current pass; a backward pass or OnLoopRestart
 * re-arms them.
 */
#include "engine/tween/SequenceCore.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

double SequenceCore::LoopDuration() const {
    double d = _length;
    for (const Item& it : _items)
        d = std::max(d, it.start + (it.tween ? Span(*it.tween) : 0.0));
    return d;
}

bool SequenceCore::AddTween(double at, std::shared_ptr<TweenCore> tween) {
    if (!tween || tween->killed) {
        Debug::LogWarning("Sequence: a killed or empty tween cannot be added");
        return false;
    }
    if (tween.get() == this || tween->parent) {
        Debug::LogWarning("Sequence: the tween already belongs to a sequence");
        return false;
    }
    if (tween->started || started) {
        Debug::LogWarning("Sequence: tweens are added before the sequence or the tween starts playing");
        return false;
    }
    // An endless child would have an infinite span, and LoopDuration with it.
    if (tween->loops < 0) {
        Debug::LogWarning("Sequence: a nested tween with endless loops plays one loop");
        tween->loops = 1;
    }
    // The local shared_ptr keeps the tween alive while the manager lets go of it.
    TweenManager::Instance().Detach(tween.get());
    tween->parent = this;
    if (at < 0.0) at = 0.0;
    _items.push_back({at, std::move(tween), {}, false});
    _lastStart = at;
    return true;
}

void SequenceCore::AddCallback(double at, std::function<void()> fn) {
    if (at < 0.0) at = 0.0;
    _items.push_back({at, nullptr, std::move(fn), false});
    _lastStart = at;
}

void SequenceCore::MoveChild(TweenCore& child, double local, bool silent) {
    if (local < child.delay - kTimeSlack) {
        // Inside the child's own delay: it shows its start values (once it has any).
        if (child.started && child.position > 0.0) child.Goto(0.0, true);
        child.complete = false;
        return;
    }
    double p = std::max(0.0, local - child.delay);
    // Already there, so the value is not written again. A zero-length child that is not complete
    // goes on: its position is 0 both before and after.
    if (child.started && std::fabs(p - child.position) < 1e-12 &&
        (child.complete || child.FullDuration() > 0.0))
        return;
    child.Goto(p, silent);
}

// Moves every child to where the sequence's content time toT puts it, in timeline order when
// going forward (so that a callback placed after a tween sees the tween's end) and in reverse
// order when going backward (yoyo loops). Callbacks fire on forward passes only.
void SequenceCore::ApplySegment(double fromT, double toT, bool silent, bool forwardInTime) {
    const double D = LoopDuration();
    if (ease != Ease::Linear && D > 0.0) {
        auto eased = [&](double x) {
            float t = float(std::clamp(x / D, 0.0, 1.0));
            float e = t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : EaseValue(ease, t, overshoot));
            // Clamped so that an overshooting curve cannot leave the timeline: with D = 2, an
            // eased 1.1 gives 2, not 2.2.
            return std::clamp(double(e), 0.0, 1.0) * D;
        };
        fromT = eased(fromT);
        toT = eased(toT);
    }
    const int generation = _generation;
    auto interrupted = [&] { return killed || _generation != generation; };
    const bool forward = toT > fromT || (toT == fromT && forwardInTime);
    const size_t n = _items.size();
    if (forward) {
        for (size_t i = 0; i < n; ++i) {
            Item& it = _items[i];
            // Items stand in the order they were added, not sorted by start, so a later one may
            // still be due.
            if (toT < it.start - kTimeSlack) continue;
            if (it.tween) {
                TweenCore& c = *it.tween;
                if (c.killed) continue;
                MoveChild(c, std::min(toT - it.start, Span(c)), silent);
            } else if (!it.fired) {
                // Marked before the call, and on silent passes too, so that this pass cannot fire
                // it twice.
                it.fired = true;
                if (!silent) Fire(it.callback);
            }
            if (interrupted()) return;
        }
    } else {
        for (size_t i = n; i-- > 0;) {
            Item& it = _items[i];
            if (it.tween) {
                TweenCore& c = *it.tween;
                if (c.killed || !c.started) continue;
                // The toT <= 0 test below re-arms a callback placed at 0, which toT < start would
                // miss.
                MoveChild(c, std::clamp(toT - it.start, 0.0, Span(c)), true);
            } else if (it.fired && (toT < it.start || toT <= 0.0)) {
                it.fired = false;
            }
            if (interrupted()) return;
        }
    }
}

void SequenceCore::OnLoopRestart() {
    // Backwards, so that when two children animate one property the earlier one's start value is
    // written last.
    for (size_t i = _items.size(); i-- > 0;) {
        Item& it = _items[i];
        if (it.tween) {
            TweenCore& c = *it.tween;
            if (c.killed || !c.started) continue;
            c.Goto(0.0, true);
            c.complete = false;
        } else {
            it.fired = false;
        }
    }
}

void SequenceCore::OnKilled() {
    for (Item& it : _items)
        if (it.tween) it.tween->Kill(false);
}

int SequenceCore::KillNestedTargeting(const Object* obj) {
    int n = 0;
    for (Item& it : _items) {
        if (!it.tween || it.tween->killed) continue;
        // A match counts once, whatever it contains; other tweens are searched deeper.
        if (it.tween->Targets(obj)) {
            it.tween->Kill(false);
            ++n;
        } else {
            n += it.tween->KillNestedTargeting(obj);
        }
    }
    return n;
}

void SequenceCore::ForEachNested(const std::function<void(TweenCore&)>& f) {
    for (Item& it : _items) {
        if (!it.tween) continue;
        f(*it.tween);
        if (it.tween->isSequence()) static_cast<SequenceCore&>(*it.tween).ForEachNested(f);
    }
}

} // namespace engine::detail
