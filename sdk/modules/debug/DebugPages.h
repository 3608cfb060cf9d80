// The SDK's pages of the debug console: "Mediation" (the mediation debugger: the ad network's
// state, its loaded and shown videos, fill rate and latency, consent, the last events and
// errors) and "Network" (reachability, the internet checker, and a switch that pulls the
// network in the running game so the checker's panel can be seen and tried). The pages read
// everything afresh each frame; their content is built by the functions below, which the
// tests read without a window.
#pragma once

#include "engine/console/ConsoleWidgets.h"

#include "services/ads/AdNetwork.h"
#include "services/platform/Platform.h"

#include <optional>
#include <string>
#include <vector>

namespace NimbrilSDK::Modules::Debug {

struct DebugLine {
    std::string label;
    std::string value;
    engine::console::Tone tone = engine::console::Tone::Normal;
};

struct DebugSection {
    std::string title;
    std::vector<DebugLine> lines;
};

/// The mediation debugger's content for a status of the network; adUnit is the game's
/// rewarded ad unit ("" = rewarded videos are off in the settings).
std::vector<DebugSection> MediationSections(const services::AdNetworkStatus& status,
                                            const std::string& adUnit);

/// The network page's content.
struct NetworkFacts {
    services::NetworkReachability system = services::NetworkReachability::NotReachable;
    std::optional<services::NetworkReachability> override;
    bool pulled = false;
    bool internetRequired = false;
    bool checkerWaitingForRetry = false;
    float timeScale = 1.0f;
};
std::vector<DebugSection> NetworkSections(const NetworkFacts& facts);

/// Pulls the network out of the running game: the platform reports it unreachable until
/// Restore puts back the override that was in place before (the settings' one, or none).
class NetworkSwitch {
public:
    static void Pull();
    static void Restore();
    static void Set(bool pulled);
    static bool pulled();
};

/// Adds both pages to the console once per engine (again after a restart).
void InstallDebugPages();
/// Adds the pages if needed and opens the console on the mediation debugger.
void ShowMediationDebugger();

} // namespace NimbrilSDK::Modules::Debug
