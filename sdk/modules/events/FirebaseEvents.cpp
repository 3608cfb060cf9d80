/*
 * Sends named events with text or number parameters to the local analytics service. The level
 * events are fixed names on top of SendEvent and go out at once, while the ad revenue event waits
 * in a coroutine until the SDK manager reports analytics as ready.
 */
#include "sdk/modules/events/FirebaseEvents.h"

#include "sdk/NimbrilSdkManagerBase.h"
#include "sdk/utilities/Tasks.h"

#include "services/analytics/LocalAnalytics.h"

#include <cstdio>
#include <cstdlib>

namespace NimbrilSDK::Modules::Events {

using services::LocalAnalytics;

// Tries one to nine significant digits and stops at the first text that parses back to the same
// float: 37.6 gives "4e+01", then "38", then "37.6". Nine digits are enough for every finite
// float, so the loop needs no fallback.
std::string FirebaseEvents::DecimalText(float value) {
    char buf[64];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, double(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
}

void FirebaseEvents::SendEvent(const std::string& name) {
    LocalAnalytics::LogEvent(name);
}

void FirebaseEvents::SendEvent(const std::string& name, const std::string& parameterName,
                               const std::string& parameterValue) {
    LocalAnalytics::LogEvent(name, {{parameterName, parameterValue}});
}

void FirebaseEvents::SendEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    nlohmann::json p = nlohmann::json::object();
    for (const auto& [key, value] : parameters) {
        // Parameter holds either text or a double, so the else branch can rely on a double. A
        // repeated name overwrites the earlier value.
        if (auto* text = std::get_if<std::string>(&value))
            p[key] = *text;
        else
            p[key] = std::get<double>(value);
    }
    LocalAnalytics::LogEvent(name, p);
}

void FirebaseEvents::LevelCompleteEvent(int levelNum) {
    SendEvent("Level Complete", "Level_", std::to_string(levelNum));
}
void FirebaseEvents::LevelFailEvent(int levelNum) {
    SendEvent("Level Fail", "Level_", std::to_string(levelNum));
}
void FirebaseEvents::LevelTimeEvent(float duration) {
    SendEvent("Level Duration", "Duration_", DecimalText(duration));
}

namespace {
void SendImpression(const services::AdInfo& impressionData) {
    FirebaseEvents::SendEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                                {"ad_source", impressionData.networkName},
                                                {"ad_unit_name", impressionData.adUnitIdentifier},
                                                {"ad_format", impressionData.adFormat},
                                                {"value", impressionData.revenue},
                                                {"currency", std::string("USD")}});
}
bool AnalyticsReady() {
    return NimbrilSdkManagerBase::Instance() && NimbrilSdkManagerBase::Instance()->IsAnalyticsReady();
}
} // namespace

// impressionData is taken by value because the coroutine's frame must own it across the waits; the
// caller's object may be gone by the time it is sent.
engine::Task<void> FirebaseEvents::RevenuePaidEvent(services::AdInfo impressionData) {
    while (!AnalyticsReady()) {
        bool running = co_await Utilites::Tasks::Delay(1.0f);
        if (!running) co_return;
    }
    SendImpression(impressionData);
}

} // namespace NimbrilSDK::Modules::Events
