// AnalyticsHandler: starts the three analytics services (game analytics, the analytics
// service, attribution) and sends the level progression, duration and ad-revenue events.
// Lives on the SDK manager's child SDK~AnalyticsHandler; closing it writes what is queued.
#pragma once

#include "services/ads/AdNetwork.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Task.h"

#include <optional>
#include <string>

namespace NimbrilSDK::Modules::Analytics {

class AnalyticsHandler final : public engine::MonoBehaviour {
public:
    bool IsAnalyticsReady() const { return _isAnalyticsReady; }

    /// Starts the services; adjustId is the attribution app token (may be empty).
    void Init(const std::string& adjustId);
    /// mode: the first progression text; nothing = "Levels".
    void GameStartAnalytics(int levelNo, const std::optional<std::string>& mode = std::nullopt);
    void GameFailAnalytics(int levelNo, const std::optional<std::string>& mode = std::nullopt);
    void GameCompleteAnalytics(int levelNo, const std::optional<std::string>& mode = std::nullopt);
    /// duration: seconds.
    void LevelCompleteDurationAnalytics(float duration, int level);
    void LevelFailDurationAnalytics(float duration, int level);
    /// The revenue of one rewarded impression: to attribution at once, to analytics once ready.
    static void RevenuePaidEvent(const services::AdInfo& impressionData);

protected:
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    engine::Task<void> InitFirebase();
    void InitAdjust(const std::string& adjustId);

    std::string _adjustId;
    bool _isAnalyticsReady = false;
};

} // namespace NimbrilSDK::Modules::Analytics
