// UIScaleTween: pops an element in by scale whenever it is enabled (from 0 to scale after
// delay seconds, over speed seconds with ease), and runs onComplete 1 s after it is in. When
// disabled it goes back to scale 0, so the next enable pops in again. HardLevelIndication flies
// a banner down a little and then off the top of the screen, and hides it.
#pragma once

#include "engine/core/EventList.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

class UIScaleTween : public engine::MonoBehaviour {
public:
    float scale = 1.0f;
    float speed = 0.3f;
    float delay = 0.0f;
    engine::Ease ease = engine::Ease::OutBack;
    /// Run 1 s of scaled time after the pop-in ends.
    engine::EventList onComplete;

    /// The banner's way out (for scene events).
    void HardLevelIndication();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnComplete();
    engine::Tween _pop;
    engine::Tween _after;
};
