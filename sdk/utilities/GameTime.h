// GameTime: counts the total play time over all launches and keeps it in the preference
// store ("SDK~GameTime", as duration text). The game clock is the engine's scaled time in
// seconds; readings are rounded to whole seconds (ties to even) before they are counted.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <cstdint>
#include <string>

namespace NimbrilSDK::Utilites {

class GameTime : public engine::MonoBehaviour {
public:
    /// "{h}h {m}m {s}s" of the total (hours of the day only), for inspection.
    std::string _timeDisplay = "0h 0m 0s";

    /// Starts counting for this launch from the stored total.
    void Init();
    /// The total as duration text (as stored).
    std::string GetPlayTime() const;
    /// 0 when the application is not playing; else brings the total up to date (and stores
    /// it) and returns it in seconds.
    double GetPlayTimeSeconds();
    void PrintSeconds();

    void OnApplicationFocus(bool focus) override;

private:
    void UpdateTotal();
    void StoreTotal();
    static double RoundedClock();

    int64_t _gameTime = 0; ///< ticks of 100 ns
    double _lastRecord = 0.0;
};

} // namespace NimbrilSDK::Utilites
