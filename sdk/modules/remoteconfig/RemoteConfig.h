// RemoteConfig: fetches the remote values once per launch (from the address in the settings,
// or remote-config.json in the data folder) and lets readers await them by key as bool,
// float or string. A reader that asks early waits until the fetch has ended; after a failed
// fetch every read warns and yields the reader's default. Lives on SDK~RemoteConfig.
#pragma once

#include "services/remoteconfig/RemoteConfigFetch.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace NimbrilSDK::Modules::RemoteConfig {

template <class T>
concept RemoteValue = std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, std::string>;

class RemoteConfig : public engine::MonoBehaviour {
public:
    bool RemoteConfigReady() const { return _remoteConfigReady; }
    bool fetchComplete() const { return _fetchComplete; }

    /// Starts the fetch.
    void Init();
    /// The value of key once the fetch has ended; defaultValue when it failed or the key is
    /// absent or of another kind. Only bool, float and string can be read.
    template <RemoteValue T> engine::Task<T> GetValue(std::string key, T defaultValue);

private:
    engine::Task<void> WaitForFetch();
    void FetchComplete();
    static void WarnNotReady();
    /// A number read as float keeps its fraction (5 → 5.0, 0.25 → 0.25).
    template <RemoteValue T> T Read(const std::string& key, T defaultValue) const {
        auto it = _remoteConfig.find(key);
        if (it == _remoteConfig.end()) return defaultValue;
        if constexpr (std::is_same_v<T, bool>) {
            if (it->is_boolean()) return it->template get<bool>();
            if (it->is_string()) return *it == "true" || *it == "1";
            if (it->is_number()) return it->template get<double>() != 0.0;
        } else if constexpr (std::is_same_v<T, float>) {
            if (it->is_number()) return float(it->template get<double>());
        } else {
            if (it->is_string()) return it->template get<std::string>();
            return it->dump();
        }
        return defaultValue;
    }

    bool _remoteConfigReady = false;
    bool _fetchComplete = false;
    std::unique_ptr<services::RemoteConfigFetch> _fetch;
    nlohmann::json _remoteConfig = nlohmann::json::object();
};

template <RemoteValue T> engine::Task<T> RemoteConfig::GetValue(std::string key, T defaultValue) {
    engine::Ref<RemoteConfig> self(this);
    while (!self->_fetchComplete) {
        bool running = co_await engine::Tasks::Delay(0.1f);
        if (!running || !self) co_return T{};
    }
    if (!self->_remoteConfigReady) {
        WarnNotReady();
        co_return defaultValue;
    }
    co_return self->Read<T>(key, defaultValue);
}

} // namespace NimbrilSDK::Modules::RemoteConfig
