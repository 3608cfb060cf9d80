// NimbrilSdkManagerBase: the publisher SDK's entry point and the facade the game calls. It
// lives in the loading scene and survives every scene load. Start-up, in order: banner,
// debug console, internet check, play-time counter, ad network; once the ad network reports
// that it is ready: analytics (which starts remote configuration), the rewarded module, and
// 1 s later the background load of the game scene. The loading progress follows the load to
// 0.8, settles toward 0.98 in steps of 0.1 s, fills to 1 in 0.2 s, and only then is the game
// scene let in. All of it counts game time, so a time scale of 0 holds it.
#pragma once

#include "sdk/data/SDKData.h"
#include "sdk/modules/remoteconfig/RemoteConfig.h"
#include "sdk/modules/settings/SDKSettings.h"
#include "sdk/utilities/SDKLogs.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class AsyncOperation;
}

namespace NimbrilSDK {

namespace Utilites {
class GameTime;
class InternetChecker;
} // namespace Utilites
namespace Modules::Analytics {
class AnalyticsHandler;
}
namespace Modules::Ads {
class RewardedAd;
}
namespace Modules::Dialogs {
class PrivacyPolicy;
class StoreReview;
} // namespace Modules::Dialogs

class NimbrilSdkManagerBase : public engine::MonoBehaviour {
public:
    /// The registered manager (null before the loading scene woke it).
    static NimbrilSdkManagerBase* Instance();

    bool IsAnalyticsReady() const;
    /// Total play time in seconds (0 before the counter started).
    double GetPlayTimeSeconds() const;
    /// The checker counts the internet as available, or the settings do not require it.
    static bool InternetAvailable();

    // Rewarded videos.
    void ShowRewardedVideoAd(Data::RewardedPlacementName name, CallBack successCallBack,
                             CallBack noVideoCallBack);
    bool IsRewardedVideoAvailable();

    // Progression analytics; mode nothing = "Levels".
    void GameStartAnalytics(int levelNo, const std::optional<std::string>& mode = std::nullopt);
    void GameFailAnalytics(int levelNo, const std::optional<std::string>& mode = std::nullopt);
    void GameCompleteAnalytics(int levelNo, const std::optional<std::string>& mode = std::nullopt);
    void LevelCompleteDurationAnalytics(float duration, int level,
                                        const std::optional<std::string>& mode = std::nullopt);
    void LevelFailDurationAnalytics(float duration, int level,
                                    const std::optional<std::string>& mode = std::nullopt);
    static void InGameActionEvent(const std::string& action);

    /// The consent form in the GDPR region, the SDK's privacy dialog elsewhere.
    void ShowPrivacyPolicy();
    /// Asks the store for an in-app review.
    void ShowRateUs();
    void ShowMaxDebugger();
    /// Starts remote configuration when the settings enable it.
    void InitRemoteConfig();
    /// A remote value: the zero value (with an error line) when remote configuration is off;
    /// else waits for the module and its fetch.
    template <Modules::RemoteConfig::RemoteValue T>
    engine::Task<T> GetRemoteConfigValue(std::string key, T defaultValue);

    float LoadProgress() const { return _loadProgress; }
    const std::string& Version() const { return _version; }

    /// Forgets the registered manager (tests; a new engine).
    static void ResetInstance();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    virtual void LoadCallback() = 0;

    /// The game scene load exists and has been allowed to activate.
    bool SceneActivation() const;

private:
    void InitDebugConsole();
    void InternetCheckerInit(CallBack callBack);
    void Init();
    void OnSdkInitialized();
    void RequestAds();
    engine::Routine LoadScene();
    engine::Routine ActivateScene();
    void ActivateScene2();
    template <class T> T* CreateSDKObject(const std::string& className);

    std::string _version;
    float _loadProgress = 0.0f;
    bool _loadComplete = false;
    std::shared_ptr<engine::AsyncOperation> _async;
    engine::Ref<Utilites::GameTime> _gameTime;
    engine::Ref<Utilites::InternetChecker> _internetChecker;
    engine::Ref<Modules::Analytics::AnalyticsHandler> _analyticsHandler;
    engine::Ref<Modules::Ads::RewardedAd> _rewardedAd;
    engine::Ref<Modules::RemoteConfig::RemoteConfig> _remoteConfig;
    engine::Ref<Modules::Dialogs::PrivacyPolicy> _privacyPolicy;
    engine::Ref<Modules::Dialogs::StoreReview> _reviewManager;
};

template <Modules::RemoteConfig::RemoteValue T>
engine::Task<T> NimbrilSdkManagerBase::GetRemoteConfigValue(std::string key, T defaultValue) {
    if (!Modules::Settings::SDKSettings::Instance().RemoteConfigEnabled()) {
        Utilites::SDKLogs::ShowError(
            "You are trying to fetch a Remote Config value but it is not enabled in SDK Settings!");
        co_return T{};
    }
    engine::Ref<NimbrilSdkManagerBase> self(this);
    while (!self || !self->_remoteConfig) {
        bool running = co_await engine::Tasks::Delay(0.1f);
        if (!running || !self) co_return T{};
    }
    co_return co_await self->_remoteConfig->GetValue<T>(std::move(key), std::move(defaultValue));
}

} // namespace NimbrilSDK
