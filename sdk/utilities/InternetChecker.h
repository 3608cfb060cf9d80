// InternetChecker: holds the SDK's start-up until the device is online, then watches the
// connection every 2 s. A loss stops game time (time scale 0) and shows the no-internet
// panel; only the panel's Retry (OnRetry) with a network present resumes play. Lives on the
// object instantiated from the resource "SDK~Internet Checker".
#pragma once

#include "sdk/data/SDKData.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Task.h"

#include <string>

namespace NimbrilSDK::Utilites {

class InternetChecker : public engine::MonoBehaviour {
public:
    /// "Not Reachable" or "Connected": the last status.
    std::string _reachabilityText;
    /// The panel shown while there is no internet (designer-set).
    engine::Ref<engine::GameObject> _noInternetPanel;

    /// The device reports a carrier or local-area network.
    static bool NetworkAvailable();
    /// NetworkAvailable and not waiting for a retry since a loss.
    static bool InternetAvailable();
    /// Whether the checker counts the network as usable (false from a loss until a retry).
    static bool onRetry() { return _onRetry; }

    /// Waits (0.5 s polls) until the internet is available, runs callBack, then watches.
    engine::Task<void> Init(CallBack callBack);
    /// The watch loop: every 2 s, a newly lost connection pauses the game.
    engine::Task<void> StartChecking();
    /// The panel's Retry.
    void OnRetry();

private:
    void ShowPanel(bool show);
    static inline bool _onRetry = true;
};

} // namespace NimbrilSDK::Utilites
