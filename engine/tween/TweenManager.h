// The live root tweens and sequences, advanced once per frame by the engine hook that
// InstallTweens adds. Internal to engine/tween (game code uses the statics of Tween).
#pragma once

#include "engine/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine::detail {

class TweenManager {
public:
    static TweenManager& Instance();

    /// Starts driving a new root tween (from the next frame's step when added during one).
    void Add(std::shared_ptr<TweenCore> tween);
    /// Stops driving a root tween without killing it (it joins a sequence).
    void Detach(TweenCore* tween);
    /// One frame: scaled tweens advance by scaledDt, unscaled ones by unscaledDt (seconds).
    void Update(double scaledDt, double unscaledDt);
    /// Drops every tween without callbacks (engine start and shutdown).
    void Clear();
    /// Calls f for each live root tween (killed ones skipped), including those added this step.
    void ForEachRoot(const std::function<void(TweenCore&)>& f);
    /// Calls f for each live tween, nested ones included.
    void ForEachTween(const std::function<void(TweenCore&)>& f);
    /// Releases killed tweens now unless a step is running (then at its end).
    void Compact();

    int rootCount() const;

private:
    std::vector<std::shared_ptr<TweenCore>> _tweens;
    std::vector<std::shared_ptr<TweenCore>> _added;
    bool _updating = false;
};

} // namespace engine::detail
