// Platform: the device facts and actions the SDK asks the system for, on desktop Linux.
// Reachability is "a default route present" (read from /proc/net/route) unless an override
// is set (tests, the SDK settings). The device identifier is a random id made on the first
// run and kept in a file of the data folder. Web addresses open with xdg-open, started
// directly (no shell) with the address as its one argument; only http and https addresses
// are accepted. Thread-safe. Depends on nothing of the game.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

class Platform {
public:
    /// The override when set, else the system's state.
    static NetworkReachability InternetReachability();
    /// The system's own answer, whatever the override says.
    static NetworkReachability SystemReachability();
    /// Forces the reported reachability; nothing = ask the system again.
    static void SetReachabilityOverride(std::optional<NetworkReachability> value);
    static std::optional<NetworkReachability> ReachabilityOverride();
    /// Parses "online", "offline" or "" (no override); false for any other text.
    static bool ParseReachability(std::string_view text, std::optional<NetworkReachability>& out);
    /// True when the routing table at routeFile (Linux /proc/net/route format) has an
    /// up default route.
    static bool HasDefaultRoute(const std::string& routeFile = "/proc/net/route");

    /// The device's identifier: 32 lower-case hex digits from dataDir/device-id, written
    /// there on first use. A file that does not hold one is kept aside as device-id.rejected
    /// and a new id is made. On a write failure the id still serves this run and error says why.
    static std::string DeviceUniqueIdentifier(const std::string& dataDir, std::string* error = nullptr);

    /// True for an http:// or https:// address with a host and no control characters.
    static bool IsOpenableUrl(std::string_view url);
    /// Starts xdg-open on the address (not waiting for it). False with error set when the
    /// address is refused or the program cannot be started.
    static bool OpenURL(const std::string& url, std::string* error = nullptr);
    /// The program OpenURL starts (tests point it at a recorder); default "xdg-open".
    static void SetOpenProgram(std::string program);
};

} // namespace services
