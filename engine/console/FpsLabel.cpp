/*
 * Averages the frame rate over each interval of unscaled time and writes it into the text.
 */
#include "engine/console/FpsLabel.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

void FpsLabel::Awake() {
    if (!text.IsAssigned())
        if (auto* t = GetComponent<Text>()) text = t;
}

void FpsLabel::Update() {
    _elapsed += Time::unscaledDeltaTime();
    ++_frames;
    // The 1 ms floor keeps the division below away from zero when updateInterval is 0 or negative.
    if (_elapsed < std::max(updateInterval, 1e-3f)) return;
    _fps = float(_frames) / _elapsed;
    _elapsed = 0.0f;
    _frames = 0;
    Text* t = text.get();
    if (!t) return;
    std::string s = format;
    std::string value = std::to_string(long(std::lround(_fps)));
    // The search resumes after the inserted number.
    for (size_t at = s.find("{0}"); at != std::string::npos; at = s.find("{0}", at + value.size()))
        s.replace(at, 3, value);
    t->text = s;
}

} // namespace engine
