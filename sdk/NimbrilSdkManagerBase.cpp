/*
 * Runs the SDK's start-up as a chain and then serves the game's calls for ads, analytics and
 * dialogs. Start hands Init to InternetCheckerInit; Init starts the ad network, whose notification
 * arrives through Pump in LateUpdate and runs OnSdkInitialized. That sets up analytics and
 * rewarded ads and starts LoadScene. Update then moves _loadProgress after the loading scene until
 * ActivateScene and ActivateScene2 finish the bar and let the scene in. Helper objects are created
 * on first need and kept in Refs, and the callbacks that finish later hold a Ref to the manager.
 */
#include "sdk/NimbrilSdkManagerBase.h"

#include "sdk/base/SDKBase.h"
#include "sdk/modules/ads/RewardedAd.h"
#include "sdk/modules/analytics/AnalyticsHandler.h"
#include "sdk/modules/debug/DebugPages.h"
#include "sdk/modules/dialogs/PrivacyPolicy.h"
#include "sdk/modules/dialogs/StoreReview.h"
#include "sdk/modules/events/FirebaseEvents.h"
#include "sdk/modules/settings/SDKSettings.h"
#include "sdk/utilities/GameTime.h"
#include "sdk/utilities/InternetChecker.h"
#include "sdk/utilities/SDKLogs.h"

#include "services/ads/AdNetwork.h"
#include "services/platform/Platform.h"

#include "engine/console/FpsLabel.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace NimbrilSDK {

using Modules::Settings::SDKSettings;
using Utilites::SDKLogs;

namespace {
// A function-local static is built on first use, so the registration does not depend on the
// initialisation order of other static objects.
engine::Ref<NimbrilSdkManagerBase>& Registered() {
    static engine::Ref<NimbrilSdkManagerBase> instance;
    return instance;
}
// Replaces the first "{0}" with a and then the first "{1}" with b; a missing placeholder is
// skipped. "Version: {0} [{1}]" with "1.2" and "7" becomes "Version: 1.2 [7]".
std::string Fill(std::string text, const std::string& a, const std::string& b) {
    if (auto p = text.find("{0}"); p != std::string::npos) text.replace(p, 3, a);
    if (auto p = text.find("{1}"); p != std::string::npos) text.replace(p, 3, b);
    return text;
}
} // namespace

NimbrilSdkManagerBase* NimbrilSdkManagerBase::Instance() {
    return Registered().get();
}
// Only drops the registration; the object itself stays. The next manager to wake then registers.
void NimbrilSdkManagerBase::ResetInstance() {
    Registered() = nullptr;
}

// The first manager registers and survives scene changes. A later one, for instance when the
// loading scene is entered again, destroys its own object and leaves the registered one in place.
void NimbrilSdkManagerBase::Awake() {
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    engine::Application::SetTargetFrameRate(60);
    if (!Registered()) {
        Registered() = engine::Ref<NimbrilSdkManagerBase>(this);
        DontDestroyOnLoad(gameObject());
    } else if (Registered().get() != this) {
        engine::Object::Destroy(gameObject());
    }
}

void NimbrilSdkManagerBase::Start() {
    const SDKSettings& settings = SDKSettings::Instance();
    // The reachability override of the settings (tests and demos pull the network with it).
    std::optional<services::NetworkReachability> reachability;
    // A setting can parse and still leave reachability empty, in which case no override is set.
    // This has to come before InternetCheckerInit, so that the checker already works with the
    // override.
    if (services::Platform::ParseReachability(settings.localServices().reachability, reachability)) {
        if (reachability) services::Platform::SetReachabilityOverride(reachability);
    } else {
        SDKLogs::ShowError("SDKSettings: _localServices.reachability \"" +
                           settings.localServices().reachability +
                           "\" is not \"\", \"online\" or \"offline\"; the system's reachability applies");
    }
    std::string deviceError;
    std::string device =
        services::Platform::DeviceUniqueIdentifier(engine::Application::persistentDataPath(), &deviceError);
    // A device id error is only a warning; the start-up goes on with the id that was returned.
    if (!deviceError.empty()) SDKLogs::ShowWarning("SDK~Device id: " + deviceError);
    std::string banner = "SDKv";
    banner += Base::SDKBase::SDK_Version;
    banner += "\n" + engine::Application::productName() + " v" + settings.Version();
    banner += " (" + std::to_string(settings.BuildNumber()) + ")\nDevice Serial:" + device;
    SDKLogs::ShowMessage(banner);
    _version = Fill("Version: {0} [{1}]", settings.Version(), std::to_string(settings.BuildNumber()));
    _loadProgress = 0.0f;
    // The SDK's pages join the debug console, which every windowed run has (backquote).
    Modules::Debug::InstallDebugPages();
    if (settings.DeviceConsole()) InitDebugConsole();
    // The callback may run much later, when the network comes back, so it checks that the manager
    // still exists.
    engine::Ref<NimbrilSdkManagerBase> self(this);
    InternetCheckerInit([self] {
        if (self) self->Init();
    });
}

void NimbrilSdkManagerBase::InitDebugConsole() {
    // The search keeps the label to one. As a child of the manager it stays across scene changes.
    if (!engine::GameObject::FindObjectOfType<engine::FpsLabel>()) {
        auto* label = engine::GameObject::Create("FPS Label", transform());
        label->AddComponent<engine::Text>();
        label->AddComponent<engine::FpsLabel>();
    }
    engine::Application::SetTargetFrameRate(60);
}

// Runs callBack at once when the settings need no network; otherwise the checker receives it. If
// the checker cannot be created, callBack runs here, so that a missing resource does not stop the
// start-up.
void NimbrilSdkManagerBase::InternetCheckerInit(CallBack callBack) {
    if (!SDKSettings::Instance().InternetRequired()) {
        if (callBack) callBack();
        return;
    }
    // A checker that already exists was given the first call's callback, so a second call does
    // nothing and its own callback does not run.
    if (_internetChecker) return;
    auto tmpl = engine::Resources::Load("SDK~Internet Checker");
    engine::GameObject* object = tmpl ? engine::Instantiate(tmpl, transform()) : nullptr;
    auto* checker = object ? object->GetComponent<Utilites::InternetChecker>() : nullptr;
    if (!checker) {
        // Without the checker the start-up cannot wait for the network; go on rather than hang.
        SDKLogs::ShowError("SDK~Internet Checker resource is missing or has no InternetChecker");
        if (callBack) callBack();
        return;
    }
    _internetChecker = engine::Ref<Utilites::InternetChecker>(checker);
    checker->Init(std::move(callBack));
}

// Creates the helper as a child of the manager, named for example "SDK~GameTime", so it lives as
// long as the manager does, across scenes.
template <class T> T* NimbrilSdkManagerBase::CreateSDKObject(const std::string& className) {
    auto* object = engine::GameObject::Create("SDK~" + className, transform());
    return object->AddComponent<T>();
}

void NimbrilSdkManagerBase::Init() {
    if (!_gameTime)
        _gameTime = engine::Ref<Utilites::GameTime>(CreateSDKObject<Utilites::GameTime>("GameTime"));
    _gameTime->Init();
    const auto& local = SDKSettings::Instance().localServices();
    services::AdNetworkConfig config;
    // The settings are brought into range before use: a latency of -1 becomes 0, and a fill rate
    // of 1.4 becomes 1.
    config.loadLatency = std::max(0.0f, local.adLoadLatency);
    config.fillRate = engine::Mathf::Clamp01(local.adFillRate);
    config.duration = std::max(0.0f, local.adDuration);
    config.skipForbidden = std::max(0.0f, local.adSkipForbidden);
    engine::Ref<NimbrilSdkManagerBase> self(this);
    // The handler is set before Initialize, so the notification cannot come before there is
    // someone to receive it.
    services::AdNetwork::SetOnSdkInitialized([self] {
        if (self) self->OnSdkInitialized();
    });
    services::AdNetwork::Initialize(Base::SDKBase::AppLovinSDKKey(), config);
    SDKLogs::ShowMessage("SDK~MAX SDK Initialized");
}

void NimbrilSdkManagerBase::OnSdkInitialized() {
    const SDKSettings& settings = SDKSettings::Instance();
    // There are three cases: internal logs off turns verbose logging off, logs on with the
    // debugger setting opens the debugger and turns it on, and logs on without that setting leaves
    // the network's logging as it is.
    if (!settings.InternalLogs()) {
        services::AdNetwork::SetVerboseLogging(false);
    } else if (settings.MaxMediationDebugger()) {
        ShowMaxDebugger();
        services::AdNetwork::SetVerboseLogging(true);
    }
    services::AdNetwork::SetHasUserConsent(true);
    if (!_analyticsHandler)
        _analyticsHandler = engine::Ref<Modules::Analytics::AnalyticsHandler>(
            CreateSDKObject<Modules::Analytics::AnalyticsHandler>("AnalyticsHandler"));
    _analyticsHandler->Init(settings.GameIDs().AdjustAppID);
    // Analytics and the rewarded ad are set up before the scene load begins, so they exist by the
    // time the game scene can call them.
    RequestAds();
    StartCoroutine(LoadScene());
}

void NimbrilSdkManagerBase::RequestAds() {
    SDKLogs::ShowMessage("Initializing Ads");
    // Returning early does not hold up the start-up: OnSdkInitialized goes on to load the scene
    // without a rewarded ad.
    if (!services::AdNetwork::IsInitialized()) {
        SDKLogs::ShowWarning("MAX not initialized!");
        return;
    }
    const SDKSettings& settings = SDKSettings::Instance();
    if (!settings.RewardedAdEnabled()) return;
    if (!_rewardedAd)
        _rewardedAd =
            engine::Ref<Modules::Ads::RewardedAd>(CreateSDKObject<Modules::Ads::RewardedAd>("RewardedAd"));
    _rewardedAd->Init(settings.GameIDs().RewardedVideoAdID);
}

engine::Routine NimbrilSdkManagerBase::LoadScene() {
    co_await engine::WaitForSeconds{1.0f};
    _async = engine::SceneManager::LoadSceneAsync(1);
    // Scene 1 loads in the background but is held back until ActivateScene2 sets this flag, so the
    // bar can finish first.
    _async->allowSceneActivation = false;
}

void NimbrilSdkManagerBase::Update() {
    if (!_async || _async->isDone()) return;
    if (_loadProgress < 0.8f) {
        // Each frame closes a share of the gap equal to the frame time. With the load at 0.9 and
        // 1/60 s frames, the first step adds 0.9 / 60 = 0.015, and the bar passes 0.8 after about
        // 2.2 s. The clamp keeps a frame longer than a second from overshooting.
        float t = engine::Mathf::Clamp01(engine::Time::deltaTime());
        _loadProgress += (_async->progress() - _loadProgress) * t;
    }
    // Both the shown progress and the real load must be far enough. A fast load still waits for
    // the bar, and a slow one holds the bar below the end. _loadComplete makes ActivateScene start
    // once, as Update goes on running while it works.
    if (_loadProgress >= 0.8f && _loadProgress != 1.0f && _async->progress() >= 0.9f && !_loadComplete) {
        _loadComplete = true;
        StartCoroutine(ActivateScene());
    }
}

void NimbrilSdkManagerBase::LateUpdate() {
    // The ad network's notifications reach the SDK here, on the main thread.
    services::AdNetwork::Pump(engine::Time::realtimeAsDouble());
}

// Takes over the progress from Update and moves it toward 1 once per 0.1 s wait, by the same kind
// of share of the remaining gap: from 0.8 with a frame time of 1/60 s, a step adds 0.2 / 60, about
// 0.003. Such steps get ever smaller and would not reach 1, so the loop stops at 0.98 and
// ActivateScene2 covers the rest.
engine::Routine NimbrilSdkManagerBase::ActivateScene() {
    do {
        co_await engine::WaitForSeconds{0.1f};
        float t = engine::Mathf::Clamp01(engine::Time::deltaTime());
        _loadProgress += (1.0f - _loadProgress) * t;
    } while (_loadProgress < 0.98f);
    ActivateScene2();
}

void NimbrilSdkManagerBase::ActivateScene2() {
    engine::Ref<NimbrilSdkManagerBase> self(this);
    // The getter answers 1, the target value, if the manager is gone, and the setter then writes
    // nothing.
    engine::Tween::To([self] { return self ? self->_loadProgress : 1.0f; },
                      [self](float v) {
                          if (self) self->_loadProgress = v;
                      },
                      1.0f, 0.2f)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([self] {
            if (!self) return;
            // The callback runs while the loading scene is still active; setting the flag first
            // would let the new scene in before the listeners had run.
            self->LoadCallback();
            if (self->_async) self->_async->allowSceneActivation = true;
        });
}

// False until a load exists, and while it is held back. The loading scene's manager uses it to
// stop updating its widgets.
bool NimbrilSdkManagerBase::SceneActivation() const {
    return _async && _async->allowSceneActivation;
}

double NimbrilSdkManagerBase::GetPlayTimeSeconds() const {
    return _gameTime ? _gameTime->GetPlayTimeSeconds() : 0.0;
}

// True also when offline, if the settings do not require a network. It tells whether the game may
// go on, not whether there is a connection.
bool NimbrilSdkManagerBase::InternetAvailable() {
    return Utilites::InternetChecker::InternetAvailable() || !SDKSettings::Instance().InternetRequired();
}

bool NimbrilSdkManagerBase::IsAnalyticsReady() const {
    return _analyticsHandler && _analyticsHandler->IsAnalyticsReady();
}

// If no video can be tried, noVideoCallBack runs before this returns. Otherwise both callbacks are
// moved into the rewarded ad, which decides from there. Either callback may be empty.
void NimbrilSdkManagerBase::ShowRewardedVideoAd(Data::RewardedPlacementName name, CallBack successCallBack,
                                                CallBack noVideoCallBack) {
    if (!services::AdNetwork::IsInitialized()) {
        SDKLogs::ShowWarning("MAX not initialized!");
        if (noVideoCallBack) noVideoCallBack();
        return;
    }
    if (SDKSettings::Instance().RewardedAdEnabled() && _rewardedAd) {
        _rewardedAd->ShowRewardedAd(name, std::move(successCallBack), std::move(noVideoCallBack));
        return;
    }
    if (noVideoCallBack) noVideoCallBack();
}

bool NimbrilSdkManagerBase::IsRewardedVideoAvailable() {
    if (!services::AdNetwork::IsInitialized()) {
        SDKLogs::ShowWarning("MAX not initialized!");
        return false;
    }
    return SDKSettings::Instance().RewardedAdEnabled() && _rewardedAd && _rewardedAd->IsRewardedAvailable();
}

// Until OnSdkInitialized has created the handler, level events are dropped and not queued. The
// same holds for the other level methods below.
void NimbrilSdkManagerBase::GameStartAnalytics(int levelNo, const std::optional<std::string>& mode) {
    if (_analyticsHandler) _analyticsHandler->GameStartAnalytics(levelNo, mode);
}
void NimbrilSdkManagerBase::GameFailAnalytics(int levelNo, const std::optional<std::string>& mode) {
    if (_analyticsHandler) _analyticsHandler->GameFailAnalytics(levelNo, mode);
}
void NimbrilSdkManagerBase::GameCompleteAnalytics(int levelNo, const std::optional<std::string>& mode) {
    if (_analyticsHandler) _analyticsHandler->GameCompleteAnalytics(levelNo, mode);
}
void NimbrilSdkManagerBase::LevelCompleteDurationAnalytics(float duration, int level,
                                                           const std::optional<std::string>&) {
    if (_analyticsHandler) _analyticsHandler->LevelCompleteDurationAnalytics(duration, level);
}
void NimbrilSdkManagerBase::LevelFailDurationAnalytics(float duration, int level,
                                                       const std::optional<std::string>&) {
    if (_analyticsHandler) _analyticsHandler->LevelFailDurationAnalytics(duration, level);
}
void NimbrilSdkManagerBase::InGameActionEvent(const std::string& action) {
    // Goes straight to the Firebase events and does not need the analytics handler. The action
    // "jump" is sent as "SDK_In_Game_Action_jump".
    Modules::Events::FirebaseEvents::SendEvent("SDK_In_Game_Action_" + action);
}

// Where the ad network reports the GDPR region, its consent form opens; elsewhere the SDK's own
// dialog does.
void NimbrilSdkManagerBase::ShowPrivacyPolicy() {
    SDKLogs::ShowMessage("Showing privacy options form.");
    if (services::AdNetwork::ConsentGeography() == services::ConsentFlowGeography::Gdpr) {
        services::AdNetwork::ShowConsentFormForExistingUser([](const services::AdErrorInfo* error) {
            if (error)
                SDKLogs::ShowError(error->message);
            else
                SDKLogs::ShowMessage("Google CMP Shown!");
        });
        return;
    }
    if (!_privacyPolicy) {
        auto tmpl = engine::Resources::Load("PrivacyPolicy");
        engine::GameObject* object = tmpl ? engine::Instantiate(tmpl, transform()) : nullptr;
        auto* dialog = object ? object->GetComponent<Modules::Dialogs::PrivacyPolicy>() : nullptr;
        // The Ref is stored only once a working dialog exists, so after a failed load the next
        // call tries again.
        if (!dialog) {
            SDKLogs::ShowError("SDK~PrivacyPolicy resource is missing or has no PrivacyPolicy");
            return;
        }
        _privacyPolicy = engine::Ref<Modules::Dialogs::PrivacyPolicy>(dialog);
    }
    _privacyPolicy->OpenDialog();
}

void NimbrilSdkManagerBase::ShowRateUs() {
    // This object gets no parent, unlike the SDK's other helpers, so it does not follow the
    // manager across scenes. If it has been destroyed, the Ref is empty and a new one is created.
    if (!_reviewManager)
        _reviewManager = engine::Ref<Modules::Dialogs::StoreReview>(
            engine::GameObject::Create("SDK~Store Review")->AddComponent<Modules::Dialogs::StoreReview>());
    _reviewManager->RateUs();
}

void NimbrilSdkManagerBase::ShowMaxDebugger() {
    Modules::Debug::ShowMediationDebugger();
}

void NimbrilSdkManagerBase::InitRemoteConfig() {
    // Nothing is created when the settings switch remote config off. A repeated call keeps the
    // same object but runs its Init again.
    if (!SDKSettings::Instance().RemoteConfigEnabled()) return;
    if (!_remoteConfig)
        _remoteConfig = engine::Ref<Modules::RemoteConfig::RemoteConfig>(
            CreateSDKObject<Modules::RemoteConfig::RemoteConfig>("RemoteConfig"));
    _remoteConfig->Init();
}

} // namespace NimbrilSDK
