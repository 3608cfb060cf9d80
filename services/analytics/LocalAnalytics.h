// The local analytics services over one AnalyticsStore (analytics.db): the analytics service
// (events with parameters, table "analytics"), the game-analytics service (progression,
// design and ad events, table "game_analytics") and the attribution service (ad revenue,
// table "attribution"). Open() once with the data folder; Close() flushes. While the store
// is not open the services are unavailable and drop their events.
#pragma once

#include "services/analytics/AnalyticsStore.h"

#include <optional>
#include <string>

namespace services {

/// The analytics service's answer to its dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

enum class ProgressionStatus { Start, Complete, Fail };

class LocalAnalytics {
public:
    /// Opens <dataDir>/analytics.db (idempotent for the same folder). False with error set.
    static bool Open(const std::string& dataDir, std::string* error = nullptr);
    static void Close();
    static void Flush();
    static AnalyticsStore& Store();

    // Analytics service.
    /// Available once the store is open; UnavailableMissing otherwise.
    static DependencyStatus CheckDependencies();
    static void LogEvent(const std::string& name, const nlohmann::json& parameters = {});

    // Game-analytics service.
    static void GameAnalyticsInitialize();
    static bool GameAnalyticsInitialized();
    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                    const std::string& progression2);
    static void AddDesignEvent(const std::string& eventId, std::optional<float> value = std::nullopt);
    /// action: "Clicked", "Show", "FailedShow", "RewardReceived", "Request", "Loaded".
    static void AddAdEvent(const std::string& action, const std::string& adType, const std::string& sdkName,
                           const std::string& placement);

    // Attribution service.
    static void StartAttribution(const std::string& appToken, const std::string& environment);
    static bool AttributionEnabled();
    static void TrackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                               const std::string& network, const std::string& adUnit,
                               const std::string& placement);
};

} // namespace services
