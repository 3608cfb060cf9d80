// FirebaseEvents: the event senders of the analytics service, and its ready-made level
// events. Parameters are name and value pairs (text or double).
#pragma once

#include "services/ads/AdNetwork.h"

#include "engine/core/Task.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace NimbrilSDK::Modules::Events {

using Parameter = std::pair<std::string, std::variant<std::string, double>>;

class FirebaseEvents {
public:
    static void SendEvent(const std::string& name);
    static void SendEvent(const std::string& name, const std::string& parameterName,
                          const std::string& parameterValue);
    static void SendEvent(const std::string& name, const std::vector<Parameter>& parameters);

    static void LevelCompleteEvent(int levelNum);
    static void LevelFailEvent(int levelNum);
    static void LevelTimeEvent(float duration);

    /// Sends "ad_impression" once the analytics service is ready (polling every second;
    /// dropped when the application stops first).
    static engine::Task<void> RevenuePaidEvent(services::AdInfo impressionData);

    /// A float in the shortest decimal text that reads back the same (12.5, 38, 37.6).
    static std::string DecimalText(float value);
};

} // namespace NimbrilSDK::Modules::Events
