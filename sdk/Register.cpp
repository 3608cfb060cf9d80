/*
 * Describes the SDK's data records and scene components to the engine's type registry under quoted
 * names. Plain records go in first, then the components, each with its base type, its listed
 * fields and the methods offered by name. No component is created or touched here; the function
 * only fills the registry singleton, so it has to run before anything looks up one of these names.
 */
#include "sdk/Register.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/NimbrilSdkManager.h"
#include "sdk/modules/ads/RewardedAd.h"
#include "sdk/modules/ads/RewardedVideoOverlay.h"
#include "sdk/modules/analytics/AnalyticsHandler.h"
#include "sdk/modules/dialogs/PrivacyPolicy.h"
#include "sdk/modules/dialogs/StoreReview.h"
#include "sdk/modules/settings/SDKSettings.h"
#include "sdk/samples/SdkTestPanel.h"
#include "sdk/utilities/GameTime.h"
#include "sdk/utilities/InternetChecker.h"

#include "engine/core/TypeRegistry.h"

// A member that is not listed here stays unknown to the registry, so a new field or button action
// needs its own entry. The quoted names are separate from the C++ ones: renaming a class or method
// in code leaves its quoted name as it was.
void RegisterSdkTypes() {
    using namespace NimbrilSDK;
    using namespace NimbrilSDK::Modules::Settings;
    using namespace NimbrilSDK::Utilites;
    // Taken by reference, so the entries land in the shared registry and not in a local copy.
    auto& r = engine::TypeRegistry::Instance();
    // GA_SecretKey is among these fields and must not be logged, so generic code that prints
    // registered fields has to leave it out.
    r.Record<Data::IDs>("IDs")
        .CC_FIELD(Data::IDs, Platform)
        .CC_FIELD(Data::IDs, GameName)
        .CC_FIELD(Data::IDs, BundleID)
        .CC_FIELD(Data::IDs, RewardedVideoAdID)
        .CC_FIELD(Data::IDs, GA_GameKey)
        .CC_FIELD(Data::IDs, GA_SecretKey)
        .CC_FIELD(Data::IDs, AdjustAppID);
    r.Record<LocalServices>("LocalServices")
        .CC_FIELD(LocalServices, reachability)
        .CC_FIELD(LocalServices, adLoadLatency)
        .CC_FIELD(LocalServices, adFillRate)
        .CC_FIELD(LocalServices, adDuration)
        .CC_FIELD(LocalServices, adSkipForbidden)
        .CC_FIELD(LocalServices, remoteConfigUrl)
        .CC_FIELD(LocalServices, remoteConfigTimeout);
    // SDKBase reads these values as the fallback when the matching environment variable is unset
    // or empty.
    r.Record<BuildSettings>("BuildSettings")
        .CC_FIELD(BuildSettings, appLovinSdkKey)
        .CC_FIELD(BuildSettings, keyStoreAlias)
        .CC_FIELD(BuildSettings, keyStorePass)
        .CC_FIELD(BuildSettings, privacyPolicyUrl)
        .CC_FIELD(BuildSettings, termsOfServicesUrl);
    r.Record<SDKSettings>("SDKSettings")
        .CC_FIELD(SDKSettings, _version)
        .CC_FIELD(SDKSettings, _buildNumber)
        .CC_FIELD(SDKSettings, _applyKeystore)
        .CC_FIELD(SDKSettings, _remoteConfigEnabled)
        .CC_FIELD(SDKSettings, _sdkLogs)
        .CC_FIELD(SDKSettings, _deviceConsole)
        .CC_FIELD(SDKSettings, _maxMediationDebugger)
        .CC_FIELD(SDKSettings, _internetRequired)
        .CC_FIELD(SDKSettings, _gameIds)
        .CC_FIELD(SDKSettings, _localServices)
        .CC_FIELD(SDKSettings, _buildSettings);
    r.Component<GameTime, engine::MonoBehaviour>("GameTime").CC_FIELD(GameTime, _timeDisplay);
    r.Component<InternetChecker, engine::MonoBehaviour>("InternetChecker")
        .CC_FIELD(InternetChecker, _reachabilityText)
        .CC_FIELD(InternetChecker, _noInternetPanel)
        .Method("OnRetry", &InternetChecker::OnRetry);
    // Abstract, since LoadCallback is pure virtual: it is registered as the base that the next
    // entry names and cannot be created itself.
    r.Component<NimbrilSdkManagerBase, engine::MonoBehaviour>("NimbrilSdkManagerBase");
    r.Component<NimbrilSdkManager, NimbrilSdkManagerBase>("NimbrilSdkManager")
        .CC_FIELD(NimbrilSdkManager, _versionText)
        .CC_FIELD(NimbrilSdkManager, _loadingBarFill)
        .CC_FIELD(NimbrilSdkManager, _loadingText)
        .CC_FIELD(NimbrilSdkManager, _loadCallback);
    // No fields are listed because the handler's state comes at run time, from Init and the
    // dependency check.
    r.Component<Modules::Analytics::AnalyticsHandler, engine::MonoBehaviour>("AnalyticsHandler");
    r.Component<Modules::RemoteConfig::RemoteConfig, engine::MonoBehaviour>("RemoteConfig");
    using Modules::Dialogs::PrivacyPolicy;
    r.Component<PrivacyPolicy, engine::MonoBehaviour>("PrivacyPolicy")
        .CC_FIELD(PrivacyPolicy, _closeButton)
        .CC_FIELD(PrivacyPolicy, _contentText)
        .CC_FIELD(PrivacyPolicy, _termsOfServicesButton)
        .CC_FIELD(PrivacyPolicy, _privacyPolicyButton);
    r.Component<Modules::Dialogs::StoreReview, engine::MonoBehaviour>("StoreReview");
    // Init overwrites _rewardedAdId with its argument. The retry count, the callbacks and the
    // reward flag are run-time state and stay unregistered.
    r.Component<Modules::Ads::RewardedAd, engine::MonoBehaviour>("RewardedAd")
        .CC_FIELD(Modules::Ads::RewardedAd, _rewardedAdId);
    r.Component<Modules::Ads::RewardedVideoOverlay, engine::MonoBehaviour>("RewardedVideoOverlay")
        .CC_FIELD(Modules::Ads::RewardedVideoOverlay, _countdownText)
        .CC_FIELD(Modules::Ads::RewardedVideoOverlay, _closeButton)
        .Method("Close", &Modules::Ads::RewardedVideoOverlay::Close);
    r.Component<SdkTestPanel, engine::MonoBehaviour>("SdkTestPanel")
        .CC_FIELD(SdkTestPanel, statusText)
        .CC_FIELD(SdkTestPanel, levelNo)
        .Method("ShowRewarded", &SdkTestPanel::ShowRewarded)
        .Method("LevelStart", &SdkTestPanel::LevelStart)
        .Method("LevelComplete", &SdkTestPanel::LevelComplete)
        .Method("LevelFail", &SdkTestPanel::LevelFail)
        .Method("OpenPrivacy", &SdkTestPanel::OpenPrivacy)
        .Method("RateUs", &SdkTestPanel::RateUs)
        .Method("OpenDebugger", &SdkTestPanel::OpenDebugger);
}
