/*
 * Holds back start-up until there is a network, and afterwards pauses the game when the network
 * goes away. The static flag _onRetry ties the steps together: Init sets it from the current
 * reachability, StartChecking clears it on a loss, and OnRetry sets it again. Because
 * InternetAvailable needs both the network and the flag, a connection that returns by itself does
 * not resume play.
 */
#include "sdk/utilities/InternetChecker.h"

#include "sdk/utilities/SDKLogs.h"
#include "sdk/utilities/Tasks.h"

#include "services/platform/Platform.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace NimbrilSDK::Utilites {

bool InternetChecker::NetworkAvailable() {
    auto r = services::Platform::InternetReachability();
    return r == services::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == services::NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool InternetChecker::InternetAvailable() {
    return NetworkAvailable() && _onRetry;
}

void InternetChecker::ShowPanel(bool show) {
    if (_noInternetPanel) _noInternetPanel->SetActive(show);
}

engine::Task<void> InternetChecker::Init(CallBack callBack) {
    // The waits resume from the frame loop; the checker may be gone by then.
    engine::Ref<InternetChecker> self(this);
    _onRetry = NetworkAvailable();
    gameObject()->SetName("SDK~Internet Checker");
    ShowPanel(!InternetAvailable());
    // After an offline start _onRetry is false, so this keeps polling until OnRetry finds a
    // network or the application shuts down, even if the connection is back earlier.
    while (!InternetAvailable()) {
        bool running = co_await Tasks::Delay(0.5f);
        if (!running) break;
        if (!self) co_return;
    }
    if (!engine::Application::isPlaying()) co_return;
    if (callBack) callBack();
    // The callback may have destroyed the checker, hence another look at self.
    if (self) self->StartChecking();
}

engine::Task<void> InternetChecker::StartChecking() {
    engine::Ref<InternetChecker> self(this);
    while (engine::Application::isPlaying()) {
        bool running = co_await Tasks::Delay(2.0f);
        if (!running || !engine::Application::isPlaying() || !self) co_return;
        // Testing the flag handles each loss once: after it is cleared, later rounds skip this
        // block until a retry succeeds.
        if (_onRetry && !InternetAvailable()) {
            engine::Time::SetTimeScale(0.0f);
            _onRetry = false;
            self->_reachabilityText = "Not Reachable";
            self->ShowPanel(true);
        }
    }
}

void InternetChecker::OnRetry() {
    _onRetry = NetworkAvailable();
    SDKLogs::ShowMessage(std::string("Internet Available ") + (InternetAvailable() ? "True" : "False"));
    if (InternetAvailable()) {
        engine::Time::SetTimeScale(1.0f);
        _reachabilityText = "Connected";
        ShowPanel(false);
    }
}

} // namespace NimbrilSDK::Utilites
