/*
 * Starts one background fetch of the remote values and polls for its end every 0.1 seconds from a
 * coroutine, which then stores the result for GetValue to read.
 */
#include "sdk/modules/remoteconfig/RemoteConfig.h"

#include "sdk/modules/settings/SDKSettings.h"
#include "sdk/utilities/SDKLogs.h"
#include "sdk/utilities/Tasks.h"

#include "engine/core/Application.h"

#include <filesystem>

namespace NimbrilSDK::Modules::RemoteConfig {

using Utilites::SDKLogs;

void RemoteConfig::WarnNotReady() {
    SDKLogs::ShowWarning("Remote Config not ready yet!");
}

void RemoteConfig::Init() {
    // _fetch doubles as the started flag, so a repeated Init does nothing, even after a failed
    // fetch.
    if (_fetch) return;
    SDKLogs::ShowMessage("Initializing Firebase Remote Config");
    const auto& local = Settings::SDKSettings::Instance().localServices();
    std::string source = local.remoteConfigUrl;
    if (source.empty())
        source = (std::filesystem::path(engine::Application::persistentDataPath()) / "remote-config.json")
                     .string();
    float timeout = local.remoteConfigTimeout > 0.0f ? local.remoteConfigTimeout : 5.0f;
    _fetch = std::make_unique<services::RemoteConfigFetch>();
    _fetch->Start(source, timeout);
    WaitForFetch();
}

engine::Task<void> RemoteConfig::WaitForFetch() {
    engine::Ref<RemoteConfig> self(this);
    // The fetch runs on its worker; its answer is taken up here, on the main thread.
    do {
        bool running = co_await Utilites::Tasks::Delay(0.1f);
        // self is checked again after every wait, since the component may have been destroyed
        // meanwhile, and _fetch with it.
        if (!running || !self) co_return;
    } while (!self->_fetch->Done());
    self->FetchComplete();
}

void RemoteConfig::FetchComplete() {
    services::RemoteConfigResult result = _fetch->Result();
    // Set on failure too, or the readers waiting in GetValue would go on polling. No wait
    // separates it from _remoteConfigReady, so a reader resumed on the main thread does not see a
    // success half recorded.
    _fetchComplete = true;
    if (result.status != services::LastFetchStatus::Success) {
        SDKLogs::ShowWarning(std::string("FetchComplete was unsuccessful\nLastFetchStatus: ") +
                             services::LastFetchStatusName(result.status) + " (" + result.error + ")");
        return;
    }
    _remoteConfig = std::move(result.values);
    _remoteConfigReady = true;
    SDKLogs::ShowMessage("Remote Config data loaded and ready for use. Last fetch time " + result.fetchTime +
                         ".");
}

} // namespace NimbrilSDK::Modules::RemoteConfig
