/*
 * Moves one tween along its time line and fires its callbacks. Advance spends frame time on the
 * delay and passes the rest to Goto, which captures the start values on first use, applies each
 * loop crossed and then settles completion. Rewind and Complete are jumps built on Goto, and
 * killed is final: the stepping and jumping methods return at once when it is set.
 */
#include "engine/tween/TweenCore.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <cmath>
#include <limits>

namespace engine::detail {

namespace {
// Loops crossed in one step beyond this many are skipped (only their last state matters);
// guards against a tiny loop duration meeting a long frame.
constexpr int kMaxLoopsPerStep = 1000;
} // namespace

void TweenCore::Fire(const std::function<void()>& fn) {
    if (fn) Engine::SafeCall("tween callback", fn);
}

double TweenCore::FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return LoopDuration() * loops;
}

bool TweenCore::Targets(const Object* obj) const {
    if (!obj || !target) return false;
    Object* t = target.get();
    if (t == obj) return true;
    if (auto* go = dynamic_cast<const GameObject*>(obj))
        if (auto* c = dynamic_cast<const Component*>(t)) return c->gameObject() == go;
    return false;
}

void TweenCore::Advance(double dt) {
    if (killed || !playing || complete) return;
    if (TargetDead()) {
        Kill(false);
        return;
    }
    if (delayElapsed < delay - kTimeSlack) {
        delayElapsed += dt;
        if (delayElapsed < delay - kTimeSlack) return;
        // Time beyond the delay goes into the first loop: delay 0.5, elapsed 0.49 and a step of
        // 0.02 leave 0.01.
        dt = std::max(0.0, delayElapsed - delay);
        delayElapsed = delay;
    }
    Goto(position + dt, false);
}

void TweenCore::Goto(double p, bool silent) {
    if (killed) return;
    // Rewind and Complete raise the counter before their own Goto, so a jump made inside a
    // callback runs through while this outer call stops.
    const int generation = _generation;
    auto interrupted = [&] { return killed || _generation != generation; };

    if (!started) {
        started = true;
        if (!Startup()) {
            Kill(false);
            return;
        }
        if (!silent) Fire(onStart);
        if (interrupted()) return;
    }

    const double D = LoopDuration();
    const double full = FullDuration();
    const double prev = position;
    if (p < 0.0) p = 0.0;
    if (p >= full - kTimeSlack) p = full;
    const bool yoyo = loopType == LoopType::Yoyo;

    if (D <= 0.0) {
        // Zero-length content: one step shows its end (or its start when going back).
        position = 0.0;
        // position stays 0 here, so p >= prev holds even for a rewind; the silent test makes that
        // one show the start.
        ApplySegment(0.0, 0.0, silent, p >= prev && !(silent && p <= 0.0));
    } else {
        // The very end belongs to the last loop: with 3 loops of 2 s, x = 6 gives 2, not 3.
        auto loopOf = [&](double x) {
            if (loops >= 0 && x >= full) return loops - 1;
            return int(std::floor(x / D));
        };
        auto content = [&](int k, double local) { return (yoyo && (k & 1)) ? D - local : local; };
        int kPrev = loopOf(prev), kNew = loopOf(p);
        if (p >= prev) {
            if (kNew - kPrev > kMaxLoopsPerStep) kPrev = kNew - 1;
            // With D = 1 and 3 loops, a step from 0.8 to 2.3 applies 0.8..1, 0..1 and 0..0.3,
            // firing onStepComplete twice.
            for (int k = kPrev; k <= kNew; ++k) {
                double a = k == kPrev ? std::max(0.0, prev - k * D) : 0.0;
                double b = k == kNew ? p - k * D : D;
                ApplySegment(content(k, a), content(k, b), silent, true);
                if (interrupted()) return;
                if (k < kNew) {
                    completedLoops = k + 1;
                    if (!silent) Fire(onStepComplete);
                    if (interrupted()) return;
                    if (loopType == LoopType::Restart) OnLoopRestart();
                }
            }
        } else {
            if (kPrev - kNew > kMaxLoopsPerStep) kPrev = kNew + 1;
            for (int k = kPrev; k >= kNew; --k) {
                double a = k == kPrev ? prev - k * D : D;
                double b = k == kNew ? std::max(0.0, p - k * D) : 0.0;
                ApplySegment(content(k, a), content(k, b), silent, false);
                if (interrupted()) return;
            }
            completedLoops = kNew;
        }
        // Stored only after the segments, so a callback that jumped the tween keeps its own
        // position through the early returns above.
        position = p;
    }

    if (!silent) Fire(onUpdate);
    if (interrupted()) return;

    // Rewinding a zero-length tween also has p equal to full, and must not count as completion.
    const bool reachedEnd = loops >= 0 && p >= full && !(silent && p <= 0.0 && D <= 0.0);
    complete = reachedEnd;
    if (reachedEnd && !silent) {
        completedLoops = loops;
        Fire(onStepComplete);
        if (interrupted()) return;
        Fire(onComplete);
        if (interrupted()) return;
        if (autoKill && !parent)
            Kill(false);
        else if (!parent)
            playing = false;
    }
}

void TweenCore::Rewind() {
    if (killed) return;
    ++_generation;
    // An unstarted tween has no captured values to put back. The state is reset afterwards because
    // Goto writes position, completedLoops and complete itself.
    if (started) Goto(0.0, true);
    position = 0.0;
    delayElapsed = 0.0;
    completedLoops = 0;
    complete = false;
    playing = false;
}

void TweenCore::Restart() {
    if (killed) return;
    Rewind();
    playing = true;
}

void TweenCore::Complete() {
    if (killed || complete) return;
    ++_generation;
    delayElapsed = delay;
    double end = FullDuration();
    if (std::isinf(end)) {
        double D = LoopDuration();
        // The next loop boundary: position 3 in loops of 2 s gives 4.
        end = D > 0.0 ? (std::floor(position / D) + 1.0) * D : 0.0;
        Goto(end, false);
        if (killed) return;
        // Goto never sets complete for endless loops, so the flag, onComplete and auto-kill are
        // handled here.
        complete = true;
        Fire(onComplete);
        if (!killed && autoKill && !parent) Kill(false);
        return;
    }
    Goto(end, false);
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst) Complete();
    // Complete may already have killed the tween through autoKill or a callback; going on would
    // fire onKill twice.
    if (killed) return;
    killed = true;
    ++_generation;
    OnKilled();
    Fire(onKill);
}

} // namespace engine::detail
