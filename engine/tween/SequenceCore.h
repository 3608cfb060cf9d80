// A sequence: tweens and callbacks placed on one timeline and played as one tween.
// Internal to engine/tween (the public handle is Sequence in Tween.h).
#pragma once

#include "engine/tween/TweenCore.h"

#include <vector>

namespace engine::detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    struct Item {
        /// Seconds from the start of the sequence's loop.
        double start = 0.0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        /// A callback has fired in this pass.
        bool fired = false;
    };

    bool isSequence() const override { return true; }
    double LoopDuration() const override;

    /// Places a tween at `at` seconds; false (with a logged reason) when it cannot be nested.
    bool AddTween(double at, std::shared_ptr<TweenCore> tween);
    void AddCallback(double at, std::function<void()> fn);
    /// Lengthens the timeline to at least `length` seconds (intervals).
    void ExtendTo(double length) { _length = std::max(_length, length); }
    /// Where the item added last starts (Join places the next one there).
    double lastStart() const { return _lastStart; }
    bool hasItems() const { return !_items.empty() || _length > 0.0; }

    int KillNestedTargeting(const Object* obj) override;
    /// Calls f for every nested tween, depth first.
    void ForEachNested(const std::function<void(TweenCore&)>& f);

protected:
    bool Startup() override { return !TargetDead(); }
    void ApplySegment(double fromT, double toT, bool silent, bool forwardInTime) override;
    void OnLoopRestart() override;
    void OnKilled() override;

private:
    static double Span(const TweenCore& t) { return t.delay + t.FullDuration(); }
    void MoveChild(TweenCore& child, double local, bool silent);

    std::vector<Item> _items;
    double _length = 0.0;
    double _lastStart = 0.0;
};

} // namespace engine::detail
