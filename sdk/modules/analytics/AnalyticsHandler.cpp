/*
 * Starts the analytics services and turns level and ad-revenue notices into their events. Init
 * opens the local event store first, then starts game analytics, the Firebase check and
 * attribution. The check finishes after a wait; its success marks analytics ready and has the
 * manager start remote configuration. The level methods build the event names, and two of them
 * also keep the level in preferences. The store is reached through LocalAnalytics and closed at
 * quit or destruction.
 */
#include "sdk/modules/analytics/AnalyticsHandler.h"

#include "sdk/NimbrilSdkManagerBase.h"
#include "sdk/base/SDKPrefsHandler.h"
#include "sdk/modules/events/FirebaseEvents.h"
#include "sdk/modules/settings/SDKSettings.h"
#include "sdk/utilities/SDKLogs.h"
#include "sdk/utilities/Tasks.h"

#include "services/analytics/LocalAnalytics.h"

#include "engine/core/Application.h"

namespace NimbrilSDK::Modules::Analytics {

using services::LocalAnalytics;
using services::ProgressionStatus;
using Utilites::SDKLogs;

void AnalyticsHandler::Init(const std::string& adjustId) {
    std::string error;
    // A store that cannot be opened is only reported; the services below are started all the same.
    if (!LocalAnalytics::Open(engine::Application::persistentDataPath(), &error))
        SDKLogs::ShowError("SDK~Analytics: " + error + "; events of this run are not stored");
    LocalAnalytics::GameAnalyticsInitialize();
    // The returned task is not awaited, so attribution starts without waiting for the dependency
    // check.
    InitFirebase();
    InitAdjust(adjustId);
}

engine::Task<void> AnalyticsHandler::InitFirebase() {
    engine::Ref<AnalyticsHandler> self(this);
    SDKLogs::ShowMessage("Initializing Firebase!");
    // The dependency answer comes back on the main thread, one frame later.
    bool running = co_await Utilites::Tasks::Delay(0.0f);
    // The component may be gone after the wait, so self is tested before any member is touched.
    if (!running || !self) co_return;
    services::DependencyStatus status = LocalAnalytics::CheckDependencies();
    if (status == services::DependencyStatus::Available) {
        // Set before remote configuration starts, so code run from there already sees analytics as
        // ready.
        self->_isAnalyticsReady = true;
        SDKLogs::ShowMessage("Firebase Initialized");
        if (auto* manager = NimbrilSdkManagerBase::Instance()) manager->InitRemoteConfig();
    } else {
        SDKLogs::ShowError(std::string("Could not resolve all Firebase dependencies: ") +
                           services::DependencyStatusName(status));
    }
}

void AnalyticsHandler::InitAdjust(const std::string& adjustId) {
    // The settings decide here, not the argument; when attribution is off, _adjustId stays
    // untouched.
    if (!Settings::SDKSettings::Instance().AdjustEnabled()) {
        SDKLogs::ShowMessage("Adjust Token is Null");
        return;
    }
    _adjustId = adjustId;
    LocalAnalytics::StartAttribution(_adjustId, "production");
    SDKLogs::ShowMessage("Adjust Initialized!");
}

// Level 7 without a mode is recorded as "Levels" and "Level_7".
void AnalyticsHandler::GameStartAnalytics(int levelNo, const std::optional<std::string>& mode) {
    LocalAnalytics::AddProgressionEvent(ProgressionStatus::Start, mode.value_or("Levels"),
                                        "Level_" + std::to_string(levelNo));
    Base::SDKPrefsHandler::SetSDKLevel(levelNo);
    SDKLogs::ShowMessage("SDK~Level " + std::to_string(Base::SDKPrefsHandler::SDKLevel()));
}

// Leaves the stored level alone, unlike start and completion.
void AnalyticsHandler::GameFailAnalytics(int levelNo, const std::optional<std::string>& mode) {
    LocalAnalytics::AddProgressionEvent(ProgressionStatus::Fail, mode.value_or("Levels"),
                                        "Level_" + std::to_string(levelNo));
}

void AnalyticsHandler::GameCompleteAnalytics(int levelNo, const std::optional<std::string>& mode) {
    LocalAnalytics::AddProgressionEvent(ProgressionStatus::Complete, mode.value_or("Levels"),
                                        "Level_" + std::to_string(levelNo));
    // The finished level is stored, not the next one: completing 7 leaves 7.
    Base::SDKPrefsHandler::SetSDKLevel(levelNo);
}

// Level and duration become part of the event name: level 7 gives "Level_7_Complete_Duration_"
// followed by the duration text.
void AnalyticsHandler::LevelCompleteDurationAnalytics(float duration, int level) {
    LocalAnalytics::AddDesignEvent("Level_" + std::to_string(level) + "_Complete_Duration_" +
                                   Events::FirebaseEvents::DecimalText(duration));
}

void AnalyticsHandler::LevelFailDurationAnalytics(float duration, int level) {
    LocalAnalytics::AddDesignEvent("Level_" + std::to_string(level) + "_Fail_Duration_" +
                                   Events::FirebaseEvents::DecimalText(duration));
}

void AnalyticsHandler::RevenuePaidEvent(const services::AdInfo& impressionData) {
    if (LocalAnalytics::AttributionEnabled())
        LocalAnalytics::TrackAdRevenue("applovin_max_sdk", impressionData.revenue, "USD",
                                       impressionData.networkName, impressionData.adUnitIdentifier,
                                       impressionData.placement);
    // Sent whether or not attribution is on.
    Events::FirebaseEvents::RevenuePaidEvent(impressionData);
}

void AnalyticsHandler::OnApplicationQuit() {
    LocalAnalytics::Close();
}
// Covers destruction without a quit; a run that goes through both calls Close twice.
void AnalyticsHandler::OnDestroy() {
    LocalAnalytics::Close();
}

} // namespace NimbrilSDK::Modules::Analytics
