/*
 * Runs the multiplier needle: trigger contacts set the current multiplier, Update writes it to the
 * reward text, and the button freezes it and requests a video. The outcome then goes to UiManager,
 * which is looked up only when a callback runs.
 */
#include "game/cash/MultiplierHandle.h"

#include "game/ads/RewardedVideo.h"
#include "game/ui/UiManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/Text.h"

#include <string>

void MultiplierHandle::Start() {
    if (multiplierButton) multiplierButton->onClick.AddListener(this, &MultiplierHandle::OnClickMultiplier);
}

void MultiplierHandle::Update() {
    if (rewardText) rewardText->text = "+" + std::to_string(currentMultiplier * 100);
}

void MultiplierHandle::OnTriggerEnter2D(engine::Collider2D* other) {
    // Once stopped, the needle keeps the multiplier it stopped on.
    if (!other || _stopped) return;
    if (auto* zone = other->gameObject()->GetComponent<CheckMultiplier>())
        currentMultiplier = zone->multiplier;
}

void MultiplierHandle::OnClickMultiplier() {
    _stopped = true;
    engine::Tween::Kill(gameObject());
    // Copied so that the callbacks hold no pointer to this component, which may be gone by the
    // time the video closes.
    const int mul = currentMultiplier;
    ShowRewarded(
        RewardedPlacement::Multiplier,
        [mul] {
            if (UiManager* ui = UiManager::Instance()) ui->OnClickMultiplier(mul);
        },
        [] {
            if (UiManager* ui = UiManager::Instance()) ui->NoAdAvailable();
        });
}
