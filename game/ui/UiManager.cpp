/*
 * Connects the game's events and buttons to panel changes, reward payment and scene reloads. Next,
 * the OnPressNext event, the double reward and the multiplier all pass through TakeReward; the one
 * that gets true has the level manager pay and starts SpawnCash. SpawnCash starts itself again for
 * the next coin, hands each coin to MoveCash, and the last link calls ReloadScene. Retry and skip
 * go to ReloadScene directly, without coins. Work that finishes later holds Refs or is tagged with
 * this manager as its tween target, because the scene may be gone by then.
 */
#include "game/ui/UiManager.h"

#include "game/ads/RewardedVideo.h"
#include "game/analytics/GameProgressionEvents.h"
#include "game/cash/CashManager.h"
#include "game/events/EventsManager.h"
#include "game/levels/LevelManager.h"
#include "game/loading/LoadingScreen.h"
#include "game/ui/GameSounds.h"

#include "core/save/SaveData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticles.h"

#include <cmath>
#include <string>

using engine::Tween;

namespace {

// An unset or destroyed object is skipped, so a scene may leave a panel unassigned.
void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

} // namespace

void UiManager::Awake() {
    // A manager of an earlier scene that has been destroyed counts as none.
    if (!_instance) _instance = engine::Ref<UiManager>(this);

    // These events are static and outlive the scene, so each subscription made here has its match
    // in OnDisable. A handler added here must be removed there too, or the event would keep
    // calling a manager that is gone.
    EventsManager::OnLevelComplete += {this, &UiManager::OnLevelComplete};
    EventsManager::OnLevelFail += {this, &UiManager::OnLevelFail};
    EventsManager::OnPressNext += {this, &UiManager::OnClickNextLevel};

    if (playButton) playButton->onClick.AddListener(this, &UiManager::OnClickPlay);
    if (nextButton) nextButton->onClick.AddListener(this, &UiManager::OnClickNextLevel);
    if (retryButton) retryButton->onClick.AddListener(this, &UiManager::OnClickRetry);
    if (levelFailRetry) levelFailRetry->onClick.AddListener(this, &UiManager::OnClickRetry);
    if (skipLevelButton) skipLevelButton->onClick.AddListener(this, &UiManager::SkipLevel);
    if (doubleCoinButton) doubleCoinButton->onClick.AddListener(this, &UiManager::DoubleReward);
    if (claimVehicleButton) claimVehicleButton->onClick.AddListener(this, &UiManager::ClaimVehicle);

    // The level manager has chosen the position by now; the number comes up a moment later.
    Tween::DelayedCall(0.5f, [this] {
        if (!levelNumText) return;
        LevelManager* levels = LevelManager::Instance();
        // Without a level manager the saved level stands in. Position 3 with a LevelCycle of 10
        // reads "Level 13".
        int position = levels ? levels->currentLevel : SaveData::Instance().Level;
        levelNumText->text = "Level " + std::to_string(position + SaveData::Instance().LevelCycle);
    }).SetTarget(this);
}

void UiManager::OnDisable() {
    EventsManager::OnLevelComplete -= {this, &UiManager::OnLevelComplete};
    EventsManager::OnLevelFail -= {this, &UiManager::OnLevelFail};
    EventsManager::OnPressNext -= {this, &UiManager::OnClickNextLevel};
}

void UiManager::Update() {
    using engine::Input;
    // The press is tested before the timer adds, so the frame of the first press already counts.
    // startTimer is not cleared here; it starts afresh with the next scene's manager.
    if (Input::GetMouseButtonDown(0) ||
        (Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Began))
        startTimer = true;
    if (startTimer) levelTimer += engine::Time::deltaTime();
}

// ---- progress and reward display ----

void UiManager::SetProgress(float value) {
    if (progressSlider) progressSlider->SetValue(value);
}

void UiManager::UpdateProgressSlider(float totalDistance, float currentDistance) {
    if (totalDistance <= 0.0f) return; // no distance to cover: no meaningful fraction
    // currentDistance is what is still left to cover: 50 left of 200 gives 1 - 0.25 = 0.75. A
    // distance above the total gives a negative value, which SetProgress leaves to the slider.
    SetProgress(1.0f - currentDistance / totalDistance);
}

void UiManager::UpdateLevelReward(int reward) {
    // The text is checked when the delay ends and again at each step, since it may be destroyed
    // during the 3.2 s the whole count takes.
    engine::Ref<engine::Text> text = levelRewardText;
    Tween::DelayedCall(2.2f, [text, reward] {
        if (!text) return;
        // The tween's getter and setter share this running value. It lives on the heap because
        // both outlast the callback that creates it.
        auto value = std::make_shared<float>(0.0f);
        Tween::To<float>([value] { return *value; },
                         [value, text](float v) {
                             *value = v;
                             if (text) text->text = "+" + std::to_string(int(std::lround(v)));
                         },
                         float(reward), 1.0f)
            .SetTarget(text.get());
    }).SetTarget(this);
}

void UiManager::NoAdAvailable() {
    if (!noAdText) return;
    noAdText->text = "No Ad Available!";
    engine::Ref<engine::Text> text = noAdText;
    Tween::DelayedCall(2.0f, [text] {
        if (text) text->text.clear();
    }).SetTarget(this);
}

void UiManager::LevelCompleteAd() {
    Show(afterLevelCompleteObjects, true);
}

// ---- events ----

void UiManager::OnLevelComplete() {
    // The gameplay panel stays up for another second before AfterComplete swaps the panels.
    Tween::DelayedCall(1.0f, [this] { AfterComplete(); }).SetTarget(this);
}

void UiManager::AfterComplete() {
    Show(gameplayPanel, false);
    Show(levelCompletePanel, true);
    if (levelCompleteConfetti) {
        levelCompleteConfetti->Play();
        PlayGameSound("Confetti");
    }
    PlayGameSound("LevelComplete");
}

void UiManager::OnLevelFail() {
    Show(levelFailPanel, true);
    PlayGameSound("LevelFail");
    // The saved level counts from zero here, so a saved 4 is reported as level 5.
    if (GameProgressionEvents* progression = GameProgressionEvents::Instance())
        progression->LevelFailEvent(SaveData::Instance().Level + 1, std::fabs(levelTimer));
}

// ---- buttons ----

void UiManager::OnClickPlay() {
    Show(gameplayPanel, true);
    Show(menuPanel, false);
    if (hardLevelBanner) {
        LevelManager* levels = LevelManager::Instance();
        const Level* record = levels ? levels->CurrentRecord() : nullptr;
        // Activating the banner is enough to make it pop in, through its UIScaleTween's OnEnable.
        // With no level manager or no record it stays hidden.
        if (record && record->hardLevel) hardLevelBanner->SetActive(true);
    }
    EventsManager::RaiseOnPressPlay();
    PlayGameSound("ButtonClick");
}

void UiManager::OnClickRetry() {
    PlayGameSound("ButtonClick");
    ReloadScene(0.0f);
}

bool UiManager::TakeReward() {
    if (nextButton) nextButton->onClick.RemoveAllListeners();
    // Next's event (OnPressNext) stays subscribed: a second payment is refused here.
    if (_rewardTaken) return false;
    // Callers pay and start the coins only on true, so this flag also keeps the fly-in and its
    // reload to one per scene. It is not reset; the reloaded scene brings a new manager.
    _rewardTaken = true;
    return true;
}

void UiManager::OnClickNextLevel() {
    if (!TakeReward()) return;
    PlayGameSound("ButtonClick");
    // The level manager handles the payment before the coins start. The coins are only display:
    // MoveCash adds nothing to the balance.
    if (LevelManager* levels = LevelManager::Instance()) levels->OnClickNext();
    StartCoroutine(SpawnCash(0, true));
}

void UiManager::DoubleReward() {
    PlayGameSound("ButtonClick");
    // The video can outlast this manager, so both callbacks go through a Ref.
    engine::Ref<UiManager> self(this);
    ShowRewarded(
        RewardedPlacement::DoubleCoin,
        [self] {
            // The choice is taken when the video has been watched, not when the button is pressed.
            // A video that is not available therefore leaves Next working, and a reward taken in
            // the meantime is not paid again.
            if (!self || !self->TakeReward()) return;
            if (LevelManager* levels = LevelManager::Instance()) levels->OnClickDoubleReward();
            self->StartCoroutine(self->SpawnCash(0, true));
        },
        [self] {
            if (self) self->NoAdAvailable();
        });
}

void UiManager::OnClickMultiplier(int mul) {
    if (!TakeReward()) return;
    if (LevelManager* levels = LevelManager::Instance()) levels->OnClickMultiplier(mul);
    StartCoroutine(SpawnCash(0, true));
}

void UiManager::SkipLevel() {
    PlayGameSound("ButtonClick");
    engine::Ref<UiManager> self(this);
    ShowRewarded(
        RewardedPlacement::SkipLevel,
        [self] {
            if (!self) return;
            // The level manager must move on before the reload, so that the new scene starts from
            // the level after the skip. TakeReward is not involved, as nothing is paid.
            if (LevelManager* levels = LevelManager::Instance()) levels->SkipLevel();
            self->ReloadScene(0.0f);
        },
        [self] {
            if (self) self->NoAdAvailable();
        });
}

void UiManager::ClaimVehicle() {
    PlayGameSound("ButtonClick");
    engine::Ref<UiManager> self(this);
    // No success callback is needed, because watching the video changes nothing in this manager.
    ShowRewarded(RewardedPlacement::ClaimVehicle, nullptr, [self] {
        if (self) self->NoAdAvailable();
    });
}

// ---- coin fly-in and reloads ----

engine::Routine UiManager::SpawnCash(int amount, bool sceneLoad) {
    engine::Ref<engine::Transform> coin;
    if (coinPrefab) {
        engine::Transform* parent = coinParent ? coinParent->transform() : transform();
        engine::GameObject* clone = engine::Instantiate(coinPrefab.get(), parent);
        if (clone) {
            clone->SetActive(true);
            engine::Transform* t = clone->transform();
            coin = engine::Ref<engine::Transform>(t);
            float x = engine::Random::Range(-300.0f, 300.0f);
            float y = float(engine::Random::Range(-200, 200));
            Tween::LocalMove(t, {x, y, 0.0f}, 0.01f);
            // The coin starts at scale 0, so the short move to its random place is not seen; it
            // then grows to 1.8.
            t->SetLocalScale(engine::Vector3::zero());
            Tween::Scale(t, 1.8f, 0.3f).SetEase(engine::Ease::OutBack);
            coins.push_back(coin);
        }
    }
    // The wait and the count run even when no coin could be made. Without a prefab nothing flies,
    // but the reload still comes.
    co_await engine::WaitForSeconds{kCoinInterval};
    const int n = amount + 1;
    if (n >= kFlyingCoins) {
        if (coin) StartCoroutine(MoveCash(coin));
        // The last coin starts its MoveCash at the same moment and lands after 0.3 + 0.5 = 0.8 s,
        // well inside the 2 s before the reload.
        if (sceneLoad) ReloadScene(kReloadAfterCoins);
    } else {
        StartCoroutine(SpawnCash(n, sceneLoad));
        if (coin) StartCoroutine(MoveCash(coin));
    }
}

engine::Routine UiManager::MoveCash(engine::Ref<engine::Transform> coin) {
    // Together with the 0.1 s already waited in SpawnCash, this lets the 0.3 s growth finish
    // before the coin leaves.
    co_await engine::WaitForSeconds{0.3f};
    if (!coin) co_return;
    // Without an icon the coin stays where it is for the length of the move, then is hidden and
    // counted like the others.
    engine::Vector3 destination = coinIcon ? coinIcon->transform()->position() : coin->position();
    Tween::Move(coin.get(), destination, 0.5f).SetEase(engine::Ease::InBack).OnComplete([coin] {
        if (!coin) return;
        coin->gameObject()->SetActive(false);
        PlayGameSound("CoinCollect");
        CashManager* cash = CashManager::Instance();
        engine::Transform* frame = cash && cash->cashText ? cash->cashText->transform()->parent() : nullptr;
        if (!frame) return;
        // Coins arrive faster than a pulse lasts: each starts from the frame's rest size, so
        // overlapping pulses never leave it enlarged.
        Tween::Kill(frame);
        frame->SetLocalScale(engine::Vector3::one());
        // Two yoyo loops go up to 1.2 and back to 1, 0.3 s in all, while coins land about 0.1 s
        // apart.
        Tween::Scale(frame, 1.2f, 0.15f).SetEase(engine::Ease::Linear).SetLoops(2, engine::LoopType::Yoyo);
    });
    co_await engine::WaitForSeconds{0.02f};
}

void UiManager::ReloadScene(float delay) {
    const int index = engine::SceneManager::GetActiveScene().buildIndex;
    if (loadingScreen) {
        // The coroutine is started on the loading screen, so it runs there and not on this
        // manager.
        loadingScreen->StartCoroutine(loadingScreen->LoadAsynchronously(index, delay));
        return;
    }
    engine::Debug::LogWarning("UiManager: no loading screen; the scene reloads directly");
    engine::Ref<UiManager> self(this);
    // The fallback keeps the requested delay, so the coins still have time to land.
    Tween::DelayedCall(
        delay, [index] { engine::SceneManager::LoadScene(index); }, false)
        .SetTarget(this);
}
