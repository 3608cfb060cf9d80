/*
 * Simulates a rewarded-ad network in one process-wide state shared by all the static calls.
 * Requests change that state and queue notifications; Pump sets the clock, answers pending
 * start-ups and loads, decides the reward, and then runs the queue. The usual path is Initialize,
 * a Pump, LoadRewardedAd, a later Pump that fills it, ShowRewardedAd, more Pumps while the video
 * plays, and Close. Time stands still between Pumps, so timestamps and elapsed times are as of the
 * last one. The state has no lock, so the calls must stay on one thread.
 */
#include "services/ads/AdNetwork.h"

#include <deque>
#include <random>

namespace services {

namespace {
struct PendingLoad {
    std::string adUnit;
    double due = -1.0;
    double requested = 0.0;
};
struct State {
    bool initialized = false, initPending = false;
    bool verbose = false, consent = false;
    int debuggerRequests = 0;
    AdNetworkConfig config;
    std::mt19937 rng;
    std::function<void()> onInit;
    RewardedCallbacks cb;
    std::deque<PendingLoad> loads;
    std::string readyUnit; ///< the one loaded ad ("" = none)
    // The video on screen.
    bool showing = false;
    double showStart = -1.0, now = 0.0;
    bool rewarded = false;
    AdInfo showingInfo;
    std::deque<std::function<void()>> events;
    ConsentFlowGeography geography = ConsentFlowGeography::Other;
    /// Counts and history for the mediation debugger (its lists are kept short).
    AdNetworkStatus status;
};
State& S() {
    static State s;
    return s;
}
void Keep(std::vector<AdNetworkEvent>& list, AdNetworkEvent e) {
    list.push_back(std::move(e));
    // The thirteenth entry pushes out the first.
    if (list.size() > AdNetworkStatus::kHistory) list.erase(list.begin());
}
void Record(std::string what, const std::string& adUnit, const std::string& placement = {},
            AdErrorInfo error = {}) {
    State& s = S();
    AdNetworkEvent e{s.now, std::move(what), adUnit, placement, std::move(error)};
    // Code 0 means no error. A failure is copied into errors first, because the next line moves
    // the event away.
    if (e.error.code != 0) Keep(s.status.errors, e);
    Keep(s.status.recent, std::move(e));
}
AdInfo MakeInfo(const std::string& adUnit, const std::string& placement) {
    AdInfo info;
    info.adUnitIdentifier = adUnit;
    info.placement = placement;
    info.networkPlacement = adUnit;
    info.creativeIdentifier = "local-video";
    info.revenue = S().config.revenuePerImpression;
    return info;
}
double Elapsed() {
    return S().showStart < 0 ? 0.0 : S().now - S().showStart;
}
} // namespace

void AdNetwork::Initialize(const std::string& sdkKey, const AdNetworkConfig& config) {
    (void)sdkKey; // a vendor network would check the account key; the local one has none
    // Only marks the start as pending: after a first call, loads still fail with kNotInitialized
    // until the next Pump.
    State& s = S();
    s.config = config;
    s.rng.seed(config.seed ? config.seed : std::random_device{}());
    s.initPending = true; // answered again on a second call, as a vendor network does
}

bool AdNetwork::IsInitialized() {
    return S().initialized;
}
void AdNetwork::SetOnSdkInitialized(std::function<void()> callback) {
    S().onInit = std::move(callback);
}
void AdNetwork::SetRewardedCallbacks(RewardedCallbacks callbacks) {
    S().cb = std::move(callbacks);
}
void AdNetwork::SetVerboseLogging(bool on) {
    S().verbose = on;
}
bool AdNetwork::VerboseLogging() {
    return S().verbose;
}
void AdNetwork::SetHasUserConsent(bool consent) {
    S().consent = consent;
}
bool AdNetwork::HasUserConsent() {
    return S().consent;
}
void AdNetwork::ShowMediationDebugger() {
    ++S().debuggerRequests;
}
int AdNetwork::MediationDebuggerRequests() {
    return S().debuggerRequests;
}

AdNetworkStatus AdNetwork::Status() {
    const State& s = S();
    // Starts from the stored counts and history, then fills in the live fields, which s.status
    // itself does not keep up to date.
    AdNetworkStatus out = s.status;
    out.initialized = s.initialized;
    out.config = s.config;
    out.hasUserConsent = s.consent;
    out.verboseLogging = s.verbose;
    out.geography = s.geography;
    out.readyUnit = s.readyUnit;
    out.loadsInFlight = int(s.loads.size());
    out.showing = s.showing;
    out.showingPlacement = s.showing ? s.showingInfo.placement : std::string();
    out.timeLeft = TimeLeft();
    out.canClose = CanClose();
    out.debuggerRequests = s.debuggerRequests;
    return out;
}

void AdNetwork::LoadRewardedAd(const std::string& adUnit) {
    State& s = S();
    ++s.status.loadsRequested;
    if (!s.initialized) {
        AdErrorInfo error{kNotInitialized, "the ad network is not initialised"};
        Record("load failed", adUnit, {}, error);
        // Failures are queued too, so the caller is not called back before this function returns.
        // The lambda looks up S().cb when it runs, so callbacks registered after the request still
        // get the answer.
        s.events.push_back([adUnit, error] {
            if (S().cb.onLoadFailed) S().cb.onLoadFailed(adUnit, error);
        });
        return;
    }
    Record("load requested", adUnit);
    s.loads.push_back({adUnit, s.now + s.config.loadLatency, s.now});
}

bool AdNetwork::IsRewardedAdReady(const std::string& adUnit) {
    // An empty name must be refused, because an empty readyUnit stands for no loaded ad and would
    // match it.
    return !adUnit.empty() && S().readyUnit == adUnit;
}

void AdNetwork::ShowRewardedAd(const std::string& adUnit, const std::string& placement) {
    State& s = S();
    AdInfo info = MakeInfo(adUnit, placement);
    if (s.showing || !IsRewardedAdReady(adUnit)) {
        // While a video plays, readyUnit is often empty as well, so showing is tested first to
        // give the more exact code.
        AdErrorInfo error = s.showing ? AdErrorInfo{kAlreadyShowing, "a video is already showing"}
                                      : AdErrorInfo{kAdNotReady, "no rewarded ad is ready"};
        ++s.status.displayFailures;
        Record("display failed", adUnit, placement, error);
        s.events.push_back([adUnit, error, info] {
            if (S().cb.onDisplayFailed) S().cb.onDisplayFailed(adUnit, error, info);
        });
        return;
    }
    // Showing uses up the loaded ad; the next show needs a new load.
    s.readyUnit.clear();
    ++s.status.shows;
    s.status.revenue += info.revenue;
    Record("displayed", adUnit, placement);
    s.showing = true;
    s.showStart = s.now;
    s.rewarded = false;
    s.showingInfo = info;
    // One event carries both notifications, so the revenue follows directly after the display.
    s.events.push_back([adUnit, info] {
        if (S().cb.onDisplayed) S().cb.onDisplayed(adUnit, info);
        if (S().cb.onRevenuePaid) S().cb.onRevenuePaid(adUnit, info);
    });
}

bool AdNetwork::IsShowing() {
    return S().showing;
}

float AdNetwork::TimeLeft() {
    if (!S().showing) return 0.0f;
    double left = S().config.duration - Elapsed();
    return left > 0 ? float(left) : 0.0f;
}

bool AdNetwork::CanClose() {
    // With the default config, a video shown at 20 s can be closed from 23 s and earns its reward
    // at the first Pump at or after 25 s.
    return S().showing && Elapsed() >= S().config.skipForbidden;
}

void AdNetwork::Close() {
    State& s = S();
    if (!CanClose()) return;
    s.showing = false;
    s.showStart = -1.0;
    AdInfo info = s.showingInfo;
    // Pump has already settled whether the video was watched to its end; closing only picks the
    // matching counter and event name.
    ++(s.rewarded ? s.status.watchedToEnd : s.status.closedEarly);
    Record(s.rewarded ? "closed" : "closed early", info.adUnitIdentifier, info.placement);
    s.events.push_back([info] {
        if (S().cb.onHidden) S().cb.onHidden(info.adUnitIdentifier, info);
    });
}

void AdNetwork::Click() {
    if (!S().showing) return;
    AdInfo info = S().showingInfo;
    ++S().status.clicks;
    Record("clicked", info.adUnitIdentifier, info.placement);
    S().events.push_back([info] {
        if (S().cb.onClicked) S().cb.onClicked(info.adUnitIdentifier, info);
    });
}

void AdNetwork::Pump(double now) {
    State& s = S();
    s.now = now;
    if (s.initPending) {
        s.initPending = false;
        s.initialized = true;
        Record("initialised", {});
        s.events.push_back([] {
            if (S().onInit) S().onInit();
        });
    }
    // Only the front is examined, so loads are answered in the order of their requests. One
    // requested at 10.0 with a latency of 1.0 is due at 11.0; a Pump at 11.25 answers it and
    // records a latency of 1.25.
    while (!s.loads.empty() && s.loads.front().due <= now) {
        std::string unit = s.loads.front().adUnit;
        s.status.lastLoadLatency = now - s.loads.front().requested;
        s.loads.pop_front();
        std::uniform_real_distribution<float> draw(0.0f, 1.0f);
        // A rate of 1 or more fills without a draw; a rate of 0 never fills, because no draw is
        // below 0.
        if (s.config.fillRate >= 1.0f || draw(s.rng) < s.config.fillRate) {
            // There is room for one ad: a new fill replaces a unit that was ready but not yet
            // shown.
            s.readyUnit = unit;
            ++s.status.loadsFilled;
            Record("loaded", unit);
            AdInfo info = MakeInfo(unit, "");
            s.events.push_back([unit, info] {
                if (S().cb.onLoaded) S().cb.onLoaded(unit, info);
            });
        } else {
            ++s.status.noFills;
            Record("load failed", unit, {}, {kNoFill, "no fill"});
            s.events.push_back([unit] {
                if (S().cb.onLoadFailed) S().cb.onLoadFailed(unit, {kNoFill, "no fill"});
            });
        }
    }
    // The reward is earned when the video has played to its end.
    if (s.showing && !s.rewarded && Elapsed() >= s.config.duration) {
        // The flag limits the reward to once per video. Its event is queued here, ahead of the
        // onHidden from a later Close.
        s.rewarded = true;
        AdInfo info = s.showingInfo;
        Record("reward earned", info.adUnitIdentifier, info.placement);
        s.events.push_back([info] {
            if (S().cb.onReceivedReward) S().cb.onReceivedReward(info.adUnitIdentifier, AdReward{}, info);
        });
    }
    // Deliver what is due; a notification may queue more, delivered at the next pump.
    std::deque<std::function<void()>> due;
    // Swapping empties the live queue first, so a notification that loads or shows an ad can
    // append to it without disturbing the loop over due.
    due.swap(s.events);
    for (auto& e : due)
        e();
}

void AdNetwork::Reset() {
    // Drops config, callbacks, loads and queued events together. When a notification calls this,
    // Pump still finishes its own batch, but the remaining ad notifications find no callbacks set.
    S() = State{};
}

} // namespace services

namespace services {

ConsentFlowGeography AdNetwork::ConsentGeography() {
    return S().geography;
}
void AdNetwork::SetConsentGeography(ConsentFlowGeography geography) {
    S().geography = geography;
}

void AdNetwork::ShowConsentFormForExistingUser(std::function<void(const AdErrorInfo* error)> done) {
    S().events.push_back([done = std::move(done)] {
        // The error exists only while this event runs, so done must not keep the pointer.
        AdErrorInfo error{-1, "the local ad network has no consent form"};
        if (done) done(&error);
    });
}

} // namespace services
