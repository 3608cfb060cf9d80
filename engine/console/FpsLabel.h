// FpsLabel: shows the frame rate in a UI text, refreshed every updateInterval seconds of real
// time (the average over that interval), e.g. "60 FPS".
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <string>

namespace engine {

class Text;

class FpsLabel : public MonoBehaviour {
public:
    /// The text to write; the Text on the same object when not set.
    Ref<Text> text;
    /// Seconds of real time between refreshes.
    float updateInterval = 0.5f;
    /// "{0}" is replaced by the rounded frame rate.
    std::string format = "{0} FPS";

    /// The rate shown last (0 before the first refresh).
    float fps() const { return _fps; }

protected:
    void Awake() override;
    void Update() override;

private:
    float _elapsed = 0.0f, _fps = 0.0f;
    int _frames = 0;
};

} // namespace engine
