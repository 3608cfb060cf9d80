// AdNetwork: the local ad network behind the SDK's ad mediation. Initialize() reports
// readiness through onSdkInitialized; a rewarded ad loads after a latency and is filled with
// the configured probability; a shown video plays for its duration, cannot be closed during
// the skip-forbidden period, and gives its reward only when watched to the end. Every
// notification is queued and delivered by Pump(now) on the caller's (main) thread, so the
// network keeps no clock of its own: now is seconds of real time.
//
// The game draws the playing video (IsShowing, TimeLeft, CanClose) and closes it with Close().
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace services {

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat = "REWARDED";
    std::string networkName = "Local";
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    /// Revenue of the impression in USD.
    double revenue = 0.0;
    std::string revenuePrecision = "estimated";
};

struct AdErrorInfo {
    int code = 0;
    std::string message;
};

/// Error codes of the load and display failures.
enum AdErrorCode { kNoFill = 204, kNotInitialized = -5001, kAdNotReady = -24, kAlreadyShowing = -23 };

struct AdReward {
    std::string label = "coins";
    int amount = 1;
};

struct AdNetworkConfig {
    /// Seconds from a load request to its answer; >= 0.
    float loadLatency = 1.0f;
    /// Share of loads that get an ad, 0..1.
    float fillRate = 1.0f;
    /// Seconds a video plays.
    float duration = 5.0f;
    /// Seconds from the start during which it cannot be closed.
    float skipForbidden = 3.0f;
    /// USD paid per impression.
    double revenuePerImpression = 0.012;
    /// Seed of the fill draws (0 = random).
    unsigned seed = 0;
};

/// The eight rewarded notifications.
struct RewardedCallbacks {
    std::function<void(const std::string& adUnit, const AdInfo&)> onLoaded;
    std::function<void(const std::string& adUnit, const AdErrorInfo&)> onLoadFailed;
    std::function<void(const std::string& adUnit, const AdInfo&)> onDisplayed;
    std::function<void(const std::string& adUnit, const AdErrorInfo&, const AdInfo&)> onDisplayFailed;
    std::function<void(const std::string& adUnit, const AdInfo&)> onClicked;
    std::function<void(const std::string& adUnit, const AdInfo&)> onHidden;
    std::function<void(const std::string& adUnit, const AdReward&, const AdInfo&)> onReceivedReward;
    std::function<void(const std::string& adUnit, const AdInfo&)> onRevenuePaid;
};

/// Where the user's consent rules come from.
enum class ConsentFlowGeography { Unknown, Gdpr, Other };

/// One step of the network's life as the mediation debugger lists it.
struct AdNetworkEvent {
    /// Seconds (the clock of Pump) when it happened.
    double time = 0.0;
    /// "initialised", "load requested", "loaded", "load failed", "displayed",
    /// "display failed", "clicked", "reward earned", "closed" (watched to the end) or
    /// "closed early".
    std::string what;
    std::string adUnit;
    std::string placement;
    /// The error record of a failure (code 0 = none).
    AdErrorInfo error;
};

/// What the mediation debugger shows: the network's state and what it has done since it
/// was started (or reset).
struct AdNetworkStatus {
    static constexpr size_t kHistory = 12;

    bool initialized = false;
    AdNetworkConfig config;
    bool hasUserConsent = false;
    bool verboseLogging = false;
    ConsentFlowGeography geography = ConsentFlowGeography::Other;
    /// The ad unit with a loaded video ("" = none) and the loads still under way.
    std::string readyUnit;
    int loadsInFlight = 0;
    /// The video on screen.
    bool showing = false;
    std::string showingPlacement;
    float timeLeft = 0.0f;
    bool canClose = false;
    // Counts since the start.
    int loadsRequested = 0, loadsFilled = 0, noFills = 0;
    int shows = 0, watchedToEnd = 0, closedEarly = 0, displayFailures = 0, clicks = 0;
    /// USD of the impressions shown.
    double revenue = 0.0;
    /// Seconds from request to answer of the last load that was answered (-1 = none yet).
    double lastLoadLatency = -1.0;
    int debuggerRequests = 0;
    /// The last kHistory events and the last kHistory failures, oldest first.
    std::vector<AdNetworkEvent> recent;
    std::vector<AdNetworkEvent> errors;
};

class AdNetwork {
public:
    /// The user's consent geography (default Other: the desktop build asks no region).
    static ConsentFlowGeography ConsentGeography();
    static void SetConsentGeography(ConsentFlowGeography geography);
    /// Shows the consent form to an existing user; done gets no error once it was shown.
    /// The local network has no form of its own: it reports that as the error.
    static void ShowConsentFormForExistingUser(std::function<void(const AdErrorInfo* error)> done);

    /// Starts the network; onSdkInitialized follows at the next Pump. The key is never stored
    /// or logged.
    static void Initialize(const std::string& sdkKey, const AdNetworkConfig& config);
    static bool IsInitialized();
    static void SetOnSdkInitialized(std::function<void()> callback);
    static void SetRewardedCallbacks(RewardedCallbacks callbacks);

    static void SetVerboseLogging(bool on);
    static bool VerboseLogging();
    static void SetHasUserConsent(bool consent);
    static bool HasUserConsent();
    /// Asks for the mediation debugger; the count lets a console page or a test see it.
    static void ShowMediationDebugger();
    static int MediationDebuggerRequests();
    /// The state and history the mediation debugger shows.
    static AdNetworkStatus Status();

    static void LoadRewardedAd(const std::string& adUnit);
    static bool IsRewardedAdReady(const std::string& adUnit);
    static void ShowRewardedAd(const std::string& adUnit, const std::string& placement);

    /// A video is on screen.
    static bool IsShowing();
    /// Seconds until the video has played to the end (0 once it has).
    static float TimeLeft();
    /// The close control is available (the skip-forbidden period is over).
    static bool CanClose();
    /// The player closes the video (ignored while CanClose is false). Before the end: no reward.
    static void Close();
    /// The player clicks the video.
    static void Click();

    /// Advances the network to now (seconds) and delivers the due notifications.
    static void Pump(double now);
    /// Forgets everything (tests, engine restarts).
    static void Reset();
};

} // namespace services
