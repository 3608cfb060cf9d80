/*
 * Turns the ad network's status and the platform's reachability into titled sections of toned
 * lines and draws them in the debug console. Each page function collects the current facts, passes
 * them to a builder that makes no drawing call, and gives the result to Draw. NetworkSwitch keeps
 * one process-wide state, changed by the checkbox on the network page or by direct calls; while
 * pulled, it remembers the reachability override it displaced.
 */
#include "sdk/modules/debug/DebugPages.h"

#include "sdk/modules/settings/SDKSettings.h"
#include "sdk/utilities/InternetChecker.h"

#include "services/platform/Platform.h"

#include "engine/console/DebugConsole.h"
#include "engine/core/Time.h"

#include <cstdio>

namespace NimbrilSDK::Modules::Debug {

using engine::console::Tone;
using services::NetworkReachability;

namespace {

constexpr const char* kMediationPage = "Mediation";
constexpr const char* kNetworkPage = "Network";

// format must hold exactly one conversion for a double. Text beyond 63 characters is cut off,
// since snprintf keeps the last byte for the terminator.
std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string YesNo(bool value) {
    return value ? "yes" : "no";
}

const char* Geography(services::ConsentFlowGeography g) {
    switch (g) {
    case services::ConsentFlowGeography::Gdpr:
        return "GDPR";
    case services::ConsentFlowGeography::Other:
        return "other";
    default:
        return "unknown";
    }
}

const char* ReachabilityText(NetworkReachability r) {
    switch (r) {
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return "carrier data";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return "local area network";
    default:
        return "not reachable";
    }
}

// Joins the parts that are there: what "Load", placement "Shop" and error 7 "Timeout" give "Load
// (Shop): 7 Timeout". Error code 0 counts as no error, so its message is then left out.
std::string EventText(const services::AdNetworkEvent& e) {
    std::string text = e.what;
    if (!e.placement.empty()) text += " (" + e.placement + ")";
    if (e.error.code != 0) text += ": " + std::to_string(e.error.code) + " " + e.error.message;
    return text;
}

// An empty label marks text without a name, such as "none" or a note, which is drawn as a plain
// line instead of a label and value row.
void Draw(const std::vector<DebugSection>& sections) {
    for (const DebugSection& section : sections) {
        engine::console::Heading(section.title);
        for (const DebugLine& line : section.lines) {
            if (line.label.empty())
                engine::console::Line(line.value, line.tone);
            else
                engine::console::Row(line.label, line.value, line.tone);
        }
    }
}

struct SwitchState {
    bool pulled = false;
    // Holds the displaced override between Pull and Restore; empty during a pull means none was in
    // place.
    std::optional<NetworkReachability> saved;
};
SwitchState& Switch() {
    static SwitchState s;
    return s;
}

void DrawMediationPage() {
    const Settings::SDKSettings& settings = Settings::SDKSettings::Instance();
    Draw(MediationSections(services::AdNetwork::Status(), settings.GameIDs().RewardedVideoAdID));
}

void DrawNetworkPage() {
    bool pulled = NetworkSwitch::pulled();
    // The switch is driven only when the checkbox call returns true. The facts are gathered after
    // it, so a toggle shows in the sections drawn in this same frame.
    if (engine::console::Checkbox("Pull the network (the game sees no connection)", pulled))
        NetworkSwitch::Set(pulled);
    NetworkFacts facts;
    facts.system = services::Platform::SystemReachability();
    facts.override = services::Platform::ReachabilityOverride();
    facts.pulled = NetworkSwitch::pulled();
    facts.internetRequired = Settings::SDKSettings::Instance().InternetRequired();
    facts.checkerWaitingForRetry = !Utilites::InternetChecker::onRetry();
    facts.timeScale = engine::Time::timeScale();
    Draw(NetworkSections(facts));
}

} // namespace

std::vector<DebugSection> MediationSections(const services::AdNetworkStatus& s, const std::string& adUnit) {
    std::vector<DebugSection> out;

    DebugSection network{"Ad network", {}};
    network.lines.push_back({"State", s.initialized ? "initialised" : "not initialised",
                             s.initialized ? Tone::Good : Tone::Warning});
    network.lines.push_back({"Rewarded ad unit", adUnit.empty() ? "none (rewarded videos are off)" : adUnit,
                             adUnit.empty() ? Tone::Warning : Tone::Normal});
    // fillRate is a share, so 0.85 is shown as "85 %"; the doubled percent sign in the format
    // prints one.
    network.lines.push_back({"Fill rate", Format("%.0f %%", double(s.config.fillRate) * 100.0)});
    network.lines.push_back({"Load latency", Format("%.2f s", double(s.config.loadLatency))});
    network.lines.push_back(
        {"Last load took", s.lastLoadLatency < 0 ? "-" : Format("%.2f s", s.lastLoadLatency)});
    network.lines.push_back({"Video length", Format("%.1f s", double(s.config.duration)) +
                                                 ", closable after " +
                                                 Format("%.1f s", double(s.config.skipForbidden))});
    network.lines.push_back({"Verbose logging", YesNo(s.verboseLogging)});
    out.push_back(std::move(network));

    DebugSection consent{"Consent", {}};
    consent.lines.push_back({"User consent", s.hasUserConsent ? "given" : "not given",
                             s.hasUserConsent ? Tone::Good : Tone::Warning});
    consent.lines.push_back({"Geography", Geography(s.geography)});
    out.push_back(std::move(consent));

    DebugSection ads{"Rewarded videos", {}};
    // One line is chosen by precedence: a video on screen hides a loaded one, and a loaded one
    // hides loads in flight. Only with none of the three does the line read "none" with a warning.
    if (s.showing)
        ads.lines.push_back({"On screen",
                             s.showingPlacement + ", " + Format("%.1f s left", double(s.timeLeft)) +
                                 (s.canClose ? ", closable" : ""),
                             Tone::Good});
    else if (!s.readyUnit.empty())
        ads.lines.push_back({"Loaded", s.readyUnit, Tone::Good});
    else
        ads.lines.push_back({"Loaded", s.loadsInFlight > 0 ? "loading..." : "none",
                             s.loadsInFlight > 0 ? Tone::Normal : Tone::Warning});
    // Only answered loads count towards the percentage, so loads in flight do not lower it: 10
    // asked, 6 filled and 2 without fill give 6 of 8, "75 % filled". With no answer yet the
    // percentage is left out, which also avoids dividing by zero.
    const int answered = s.loadsFilled + s.noFills;
    ads.lines.push_back(
        {"Loads",
         std::to_string(s.loadsRequested) + " asked, " + std::to_string(s.loadsFilled) + " filled, " +
             std::to_string(s.noFills) + " no fill" +
             (answered > 0 ? Format(" (%.0f %% filled)", 100.0 * s.loadsFilled / answered) : std::string())});
    ads.lines.push_back({"Shown", std::to_string(s.shows) + ": " + std::to_string(s.watchedToEnd) +
                                      " watched, " + std::to_string(s.closedEarly) + " closed early, " +
                                      std::to_string(s.clicks) + " clicked"});
    ads.lines.push_back({"Display failures", std::to_string(s.displayFailures),
                         s.displayFailures > 0 ? Tone::Warning : Tone::Normal});
    ads.lines.push_back({"Revenue", Format("%.3f USD", s.revenue)});
    out.push_back(std::move(ads));

    DebugSection errors{"Last errors", {}};
    if (s.errors.empty()) errors.lines.push_back({"", "none"});
    // Walks from the back, so the list's last entry is shown first.
    for (auto it = s.errors.rbegin(); it != s.errors.rend(); ++it)
        errors.lines.push_back({Format("%.1f s", it->time), EventText(*it), Tone::Error});
    out.push_back(std::move(errors));

    DebugSection recent{"Last events", {}};
    if (s.recent.empty()) recent.lines.push_back({"", "none"});
    for (auto it = s.recent.rbegin(); it != s.recent.rend(); ++it)
        recent.lines.push_back(
            {Format("%.1f s", it->time), EventText(*it), it->error.code != 0 ? Tone::Error : Tone::Normal});
    out.push_back(std::move(recent));
    return out;
}

std::vector<DebugSection> NetworkSections(const NetworkFacts& f) {
    std::vector<DebugSection> out;
    DebugSection reach{"Reachability", {}};
    // An override wins over the system's answer, so the two rows below can differ: with the system
    // on carrier data and an override of NotReachable, they read "not reachable" and "carrier
    // data".
    NetworkReachability seen = f.override ? *f.override : f.system;
    reach.lines.push_back({"The game sees", ReachabilityText(seen),
                           seen == NetworkReachability::NotReachable ? Tone::Error : Tone::Good});
    reach.lines.push_back({"The system says", ReachabilityText(f.system)});
    // pulled has to be tested first: a pull is itself an override of NotReachable and would
    // otherwise be reported as coming from the settings.
    reach.lines.push_back(
        {"Override", f.pulled     ? "pulled from this page"
                     : f.override ? std::string("from the settings: ") + ReachabilityText(*f.override)
                                  : "none"});
    out.push_back(std::move(reach));
    DebugSection checker{"Internet checker", {}};
    checker.lines.push_back({"Internet required", YesNo(f.internetRequired)});
    if (!f.internetRequired)
        checker.lines.push_back({"",
                                 "The settings do not require the internet: a lost connection does not stop "
                                 "the game."});
    checker.lines.push_back({"State",
                             f.checkerWaitingForRetry ? "connection lost: waiting for Retry" : "watching",
                             f.checkerWaitingForRetry ? Tone::Error : Tone::Normal});
    checker.lines.push_back({"Time scale", Format("%g", double(f.timeScale)),
                             f.timeScale == 0.0f ? Tone::Warning : Tone::Normal});
    out.push_back(std::move(checker));
    return out;
}

void NetworkSwitch::Pull() {
    SwitchState& s = Switch();
    // A second pull must not save again: it would store the NotReachable set below and lose the
    // override that Restore has to put back.
    if (s.pulled) return;
    s.saved = services::Platform::ReachabilityOverride();
    s.pulled = true;
    services::Platform::SetReachabilityOverride(NetworkReachability::NotReachable);
}

void NetworkSwitch::Restore() {
    SwitchState& s = Switch();
    // Without a pull, saved is empty, and writing it would wipe an override that is in place.
    if (!s.pulled) return;
    s.pulled = false;
    services::Platform::SetReachabilityOverride(s.saved);
    s.saved.reset();
}

void NetworkSwitch::Set(bool pulled) {
    if (pulled)
        Pull();
    else
        Restore();
}

bool NetworkSwitch::pulled() {
    return Switch().pulled;
}

void InstallDebugPages() {
    using engine::DebugConsole;
    // The console itself is asked, rather than a flag kept here, so a console that no longer has a
    // page gets it again. Each page is checked on its own.
    if (!DebugConsole::FindPage(kMediationPage)) DebugConsole::AddPage(kMediationPage, DrawMediationPage);
    if (!DebugConsole::FindPage(kNetworkPage)) DebugConsole::AddPage(kNetworkPage, DrawNetworkPage);
}

void ShowMediationDebugger() {
    // Must come first, or FindPage below could find no page for ShowPage to open.
    InstallDebugPages();
    services::AdNetwork::ShowMediationDebugger();
    engine::DebugConsole::ShowPage(engine::DebugConsole::FindPage(kMediationPage));
}

} // namespace NimbrilSDK::Modules::Debug
