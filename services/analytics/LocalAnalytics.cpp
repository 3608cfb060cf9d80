/*
 * Turns the calls of three event services into rows of one process-wide AnalyticsStore, each
 * service naming its own table. All state sits in the single object returned by S(): the store,
 * its path and two on/off flags. Open has to come before GameAnalyticsInitialize and
 * StartAttribution, since both look at whether the store is open at the moment they are called.
 * Without its flag a service drops its events, while LogEvent has no flag and relies on the store
 * refusing when closed. Close clears both flags, so those two services must be started again after
 * a reopen.
 */
#include "services/analytics/LocalAnalytics.h"

#include <filesystem>
#include <mutex>

namespace services {

namespace {
struct State {
    std::mutex mutex;
    AnalyticsStore store;
    std::string path;
    bool gameAnalytics = false;
    bool attribution = false;
};
// Built on first use and destroyed at program exit, where the store's destructor still writes what
// is queued.
State& S() {
    static State s;
    return s;
}
const char* ProgressionName(ProgressionStatus s) {
    switch (s) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    }
    // Only a value outside the enum gets here, because the switch covers every status.
    return "Undefined";
}
} // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

bool LocalAnalytics::Open(const std::string& dataDir, std::string* error) {
    std::lock_guard<std::mutex> guard(S().mutex);
    std::string path = (std::filesystem::path(dataDir) / "analytics.db").string();
    // Paths are compared as text: "data" and "./data" differ, so the second closes and reopens the
    // store.
    if (S().store.IsOpen() && S().path == path) return true;
    // Kept even if the open below fails; the store is then closed, so the check above lets the
    // next call try again.
    S().path = path;
    return S().store.Open(path, error);
}

void LocalAnalytics::Close() {
    std::lock_guard<std::mutex> guard(S().mutex);
    S().store.Close();
    S().gameAnalytics = false;
    S().attribution = false;
}

void LocalAnalytics::Flush() {
    S().store.Flush();
}

AnalyticsStore& LocalAnalytics::Store() {
    return S().store;
}

DependencyStatus LocalAnalytics::CheckDependencies() {
    return S().store.IsOpen() ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
}

void LocalAnalytics::LogEvent(const std::string& name, const nlohmann::json& parameters) {
    // A call without parameters arrives as null and is stored as {}. Record's answer is not passed
    // on, so an event given to a closed store vanishes silently.
    S().store.Record("analytics", name, parameters.is_null() ? nlohmann::json::object() : parameters);
}

void LocalAnalytics::GameAnalyticsInitialize() {
    // A snapshot, not a link: called before Open it leaves the flag false, and a later Open does
    // not raise it.
    S().gameAnalytics = S().store.IsOpen();
}
bool LocalAnalytics::GameAnalyticsInitialized() {
    return S().gameAnalytics;
}

void LocalAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                         const std::string& progression2) {
    if (!S().gameAnalytics) return;
    S().store.Record("game_analytics",
                     std::string(ProgressionName(status)) + ":" + progression1 + ":" + progression2,
                     {{"category", "progression"},
                      {"status", ProgressionName(status)},
                      {"progression01", progression1},
                      {"progression02", progression2}});
}

void LocalAnalytics::AddDesignEvent(const std::string& eventId, std::optional<float> value) {
    if (!S().gameAnalytics) return;
    nlohmann::json p = {{"category", "design"}};
    // Left out when not given, so a missing value stays distinct from 0. The float widens to
    // double, so 0.1f is written as 0.10000000149011612.
    if (value) p["value"] = *value;
    S().store.Record("game_analytics", eventId, p);
}

void LocalAnalytics::AddAdEvent(const std::string& action, const std::string& adType,
                                const std::string& sdkName, const std::string& placement) {
    if (!S().gameAnalytics) return;
    S().store.Record("game_analytics", "Ad:" + action,
                     {{"category", "ads"},
                      {"action", action},
                      {"adType", adType},
                      {"adSdkName", sdkName},
                      {"adPlacement", placement}});
}

void LocalAnalytics::StartAttribution(const std::string& appToken, const std::string& environment) {
    // The token is only tested for being empty and does not go into the row. Each accepted call
    // adds another "start" row.
    if (appToken.empty() || !S().store.IsOpen()) return;
    S().attribution = true;
    // The token is a per-game identifier, not a secret; the environment says where events go.
    S().store.Record("attribution", "start", {{"environment", environment}});
}

bool LocalAnalytics::AttributionEnabled() {
    return S().attribution;
}

void LocalAnalytics::TrackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                                    const std::string& network, const std::string& adUnit,
                                    const std::string& placement) {
    if (!S().attribution) return;
    S().store.Record("attribution", "ad_revenue",
                     {{"source", source},
                      {"revenue", revenue},
                      {"currency", currency},
                      {"network", network},
                      {"adUnit", adUnit},
                      {"placement", placement}});
}

} // namespace services
